#include "engine/scene/check.h"

#include <algorithm>
#include <system_error>

#include "engine/scene/loader.h"

namespace dusk::engine {

namespace fs = std::filesystem;

namespace {

// The *.json files of one folder, sorted by name.
void listJson(const fs::path& folder, std::vector<std::string>& out) {
    std::error_code ec;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->path().extension() == ".json" && it->is_regular_file(fec)) found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

}  // namespace

CheckReport checkFiles(const std::vector<std::string>& files, const std::optional<fs::path>& contentDir,
                       const SchemaProvider& schemas) {
    CheckReport report;
    std::vector<std::string> todo = files;
    if (todo.empty()) {
        fs::path content = contentDir.value_or(fs::path("content"));
        listJson(content / "scenes", todo);
        listJson(content / "prefabs", todo);
    }
    for (const std::string& file : todo) {
        fs::path p(file);
        SceneLoadOptions options;
        options.contentDir = contentDir ? *contentDir : contentFolderFor(p);
        options.nextTo = p.parent_path();
        options.asPrefab = p.parent_path().filename() == "prefabs";
        options.warnings = true;
        SceneLoadResult r = loadSceneFile(file, schemas, options);
        for (const SceneError& e : r.errors) report.errors.push_back(e.text());
        for (const SceneError& w : r.warnings) report.warnings.push_back(w.text());
    }
    return report;
}

}  // namespace dusk::engine
