#!/usr/bin/env python3
"""Checks the layout of the game's script folders.

A script folder is any top-level folder with a scripts.cpp, the folder's list
of classes (`r.add<Type>("Name")`). For every folder:

- every registered class has a header named after it: the class name in
  snake case ASCII (`VersionText` -> version_text.h, `Zamanlayıcı` ->
  zamanlayici.h); names that differ only in letter case (`menu`, `Menu`) get
  `_lower`/`_upper` after the base name, by the case of their first letter;
- that header defines the class, and no header defines two registered classes;
- scripts.cpp is the only file there that includes the engine (or app/);
  the others include platform/, their own folder, and another script folder's
  header only where one of the folder's scripts holds a `Ref<>` to the class
  that header defines (the game's cross-subsystem links);
- app/game_scripts.h declares the folder's `registerFolderScripts` and
  app/game_scripts.cpp calls it.

Prints one line per fault, FILE: message, and exits 1 when there is any.
Usage: check_scripts.py [--root DIR]
"""

import argparse
import re
import sys
import unicodedata
from pathlib import Path

ADD = re.compile(r'\.add<\s*([^>\s]+)\s*>\s*\(\s*"([^"]+)"\s*\)')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# Letters that do not decompose into a base letter and a mark.
SPELLED = {"ı": "i", "İ": "I", "ß": "ss", "ø": "o", "Ø": "O", "æ": "ae", "Æ": "AE",
           "œ": "oe", "Œ": "OE", "đ": "d", "Đ": "D", "ł": "l", "Ł": "L", "þ": "th", "Þ": "Th"}


def ascii_name(name):
    spelled = "".join(SPELLED.get(c, c) for c in name)
    decomposed = unicodedata.normalize("NFKD", spelled)
    return "".join(c for c in decomposed if ord(c) < 128 and not unicodedata.combining(c))


def snake(name):
    s = re.sub(r"[^A-Za-z0-9_]", "_", ascii_name(name))
    s = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", s)       # tvOpen -> tv_Open
    s = re.sub(r"(?<=[A-Z])(?=[A-Z][a-z])", "_", s)     # IIEnteractable -> II_Enteractable
    return re.sub(r"_+", "_", s).strip("_").lower()


def defines(text, cls):
    """Whether the text defines class `cls` (not only declares it)."""
    return re.search(r"\b(class|struct)\s+" + re.escape(cls) + r"\b(\s+final)?\s*[:{]", text) is not None


def folder_function(folder):
    return "register" + folder[:1].upper() + folder[1:] + "Scripts"


def check(root):
    faults = []

    def fault(path, message):
        faults.append(f"{path.relative_to(root) if isinstance(path, Path) else path}: {message}")

    folders = sorted(p.parent for p in root.glob("*/scripts.cpp"))
    registered = {}  # folder -> [(type, name)]
    for folder in folders:
        text = (folder / "scripts.cpp").read_text(encoding="utf-8")
        registered[folder] = ADD.findall(text)
        if not registered[folder]:
            fault(folder / "scripts.cpp", "registers no class")

    # Names that differ only in letter case, across every folder.
    by_fold = {}
    for entries in registered.values():
        for _, name in entries:
            by_fold.setdefault(ascii_name(name).casefold(), set()).add(name)

    # Each folder's headers and the registered classes they define.
    defined_in = {}  # header path -> [type]
    for folder in folders:
        types = {t for t, _ in registered[folder]}
        for header in sorted(folder.glob("*.h")):
            text = header.read_text(encoding="utf-8")
            defined_in[header] = [t for t in sorted(types) if defines(text, t)]
            if len(defined_in[header]) > 1:
                fault(header, "defines " + ", ".join(defined_in[header]) + ": one script class a file")

    for folder in folders:
        for cls, name in registered[folder]:
            twins = by_fold[ascii_name(name).casefold()]
            if len(twins) > 1:
                suffix = "_lower" if ascii_name(name)[:1].islower() else "_upper"
                stems = sorted({snake(t) + suffix for t in twins})
            else:
                stems = [snake(name)]
            headers = [folder / (s + ".h") for s in stems]
            found = [h for h in headers if h.exists()]
            if not found:
                fault(folder / "scripts.cpp", f'class "{name}" has no file named after it (' +
                      " or ".join(str(h.relative_to(root)) for h in headers) + ")")
            elif not any(cls in defined_in.get(h, []) for h in found):
                fault(found[0], f"does not define {cls}, registered as \"{name}\"")

    # What the files of each folder include.
    class_header = {}  # type -> header defining it
    for header, types in defined_in.items():
        for t in types:
            class_header[t] = header
    folder_names = {f.name for f in folders}
    for folder in folders:
        for source in sorted(list(folder.glob("*.h")) + list(folder.glob("*.cpp"))):
            if source.name == "scripts.cpp":
                continue
            text = source.read_text(encoding="utf-8")
            # A .cpp's script is the one its header of the same name defines.
            own = source.with_suffix(".h")
            own_text = own.read_text(encoding="utf-8") if own.exists() else text
            for inc in INCLUDE.findall(text):
                top = inc.split("/", 1)[0]
                if top in ("platform", folder.name):
                    continue
                if top in folder_names:
                    target = root / inc
                    linked = [t for t in defined_in.get(target, [])
                              if re.search(r"\bRef<\s*" + re.escape(t) + r"\s*>", own_text)]
                    if not linked:
                        fault(source, f'includes "{inc}", but no script here holds a Ref<> to a class it defines')
                    continue
                fault(source, f'includes "{inc}": script files see platform/ only (the list, scripts.cpp, sees the registry)')

    # app/ calls every folder's list.
    decl = root / "app" / "game_scripts.h"
    call = root / "app" / "game_scripts.cpp"
    decl_text = decl.read_text(encoding="utf-8") if decl.exists() else ""
    call_text = call.read_text(encoding="utf-8") if call.exists() else ""
    for folder in folders:
        fn = folder_function(folder.name)
        lists = (folder / "scripts.cpp").read_text(encoding="utf-8")
        if not re.search(r"\b" + fn + r"\s*\(", lists):
            fault(folder / "scripts.cpp", f"does not define {fn}")
        if not re.search(r"\bvoid\s+" + fn + r"\s*\(", decl_text):
            fault("app/game_scripts.h", f"does not declare {fn}")
        if not re.search(r"\b" + fn + r"\s*\(\s*\w+\s*\)\s*;", call_text):
            fault("app/game_scripts.cpp", f"does not call {fn}")
    return faults


def main():
    parser = argparse.ArgumentParser(description="Checks the layout of the game's script folders.")
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    args = parser.parse_args()
    root = Path(args.root).resolve()
    faults = check(root)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
