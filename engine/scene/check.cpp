/*
 * Runs scene and prefab files through the scene loader and gathers its messages as text. The files
 * are those the caller names or, when none are named, those listJson finds in the scenes folder
 * and then the prefabs folder. Both steps add to the same report, and a file with errors does not
 * stop the ones after it.
 */
#include "engine/scene/check.h"

#include <algorithm>
#include <system_error>

#include "engine/scene/content_path.h"
#include "engine/scene/loader.h"

namespace dusk::engine {

namespace fs = std::filesystem;

namespace {

// The *.json files of one folder of the content, sorted by name; the ones the
// game would refuse to open (not a regular file, a link leading outside the
// content) are errors.
void listJson(const fs::path& content, const fs::path& folder, std::vector<std::string>& out,
              std::vector<std::string>& errors) {
    std::error_code ec;
    std::vector<std::string> found;
    // A folder that cannot be opened sets ec and lists nothing, without an error in the report.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") found.push_back(it->path().string());
    // Directory order is unspecified; sorting keeps the report's order the same between runs.
    std::sort(found.begin(), found.end());
    for (const std::string& f : found) {
        if (std::string why = contentFileProblem(content, f); !why.empty()) errors.push_back(f + ": " + why);
        else out.push_back(f);
    }
}

}  // namespace

CheckReport checkFiles(const std::vector<std::string>& files, const std::optional<fs::path>& contentDir,
                       const SchemaProvider& schemas) {
    CheckReport report;
    std::vector<std::string> todo = files;
    if (todo.empty()) {
        fs::path content = contentDir.value_or(fs::path("content"));
        listJson(content, content / "scenes", todo, report.errors);
        listJson(content, content / "prefabs", todo, report.errors);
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
