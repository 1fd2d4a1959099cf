#include "modules/Project.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "numerics/ParallelFor.h"

namespace coolsel {

namespace {

using Json = nlohmann::ordered_json;

Json DesignJson(const ProjectDesign& d) {
  Json figures = Json::object();
  for (const auto& [k, v] : d.figures) figures[k] = v;
  return Json{{"name", d.name}, {"row", d.row}, {"price", d.price}, {"figures", figures}};
}

// Reading: every type checked, so a hand-edited file gives a message instead of an exception.
struct Reader {
  std::string where;
  std::string error;

  bool fail(const std::string& what) {
    if (error.empty()) error = where + what;
    return false;
  }
  bool text(const Json& o, const char* key, std::string& out, bool required) {
    if (!o.contains(key)) return required ? fail("нет ключа \"" + std::string(key) + "\"") : true;
    if (!o[key].is_string()) return fail("\"" + std::string(key) + "\" не строка");
    out = o[key].get<std::string>();
    return true;
  }
  bool integer(const Json& o, const char* key, int& out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number_integer()) return fail("\"" + std::string(key) + "\" не целое число");
    out = o[key].get<int>();
    return true;
  }
  bool number(const Json& o, const char* key, double& out) {
    if (!o.contains(key)) return true;
    if (!o[key].is_number()) return fail("\"" + std::string(key) + "\" не число");
    out = o[key].get<double>();
    return true;
  }
};

bool ReadDesign(const Json& j, ProjectDesign& d, Reader& r) {
  if (!j.is_object()) return r.fail("\"design\" не объект");
  if (!r.text(j, "name", d.name, true) || !r.integer(j, "row", d.row) || !r.number(j, "price", d.price))
    return false;
  if (j.contains("figures")) {
    if (!j["figures"].is_object()) return r.fail("\"figures\" не объект");
    for (const auto& [k, v] : j["figures"].items()) {
      if (!v.is_number()) return r.fail("\"figures\": \"" + k + "\" не число");
      d.figures.emplace_back(k, v.get<double>());
    }
  }
  return true;
}

bool ReadPosition(const Json& j, ProjectPosition& p, Reader& r) {
  if (!j.is_object()) return r.fail("не объект");
  if (!r.text(j, "family", p.family, true) || !r.text(j, "tag", p.tag, false) ||
      !r.integer(j, "quantity", p.quantity) || !r.text(j, "status", p.status, false))
    return false;
  if (!IsProjectFamily(p.family)) return r.fail("неизвестное семейство \"" + p.family + "\"");
  if (p.quantity < 1) return r.fail("\"quantity\" меньше 1");
  if (j.contains("options")) {
    if (!j["options"].is_object()) return r.fail("\"options\" не объект");
    for (const auto& [k, v] : j["options"].items()) {
      if (!v.is_string()) return r.fail("\"options\": \"" + k + "\" не строка");
      p.options.emplace_back(k, v.get<std::string>());
    }
  }
  if (j.contains("messages")) {
    if (!j["messages"].is_array()) return r.fail("\"messages\" не список");
    for (const Json& m : j["messages"]) {
      if (!m.is_string()) return r.fail("\"messages\": не строка");
      p.messages.push_back(m.get<std::string>());
    }
  }
  if (j.contains("userChosen")) {
    if (!j["userChosen"].is_boolean()) return r.fail("\"userChosen\" не true/false");
    p.userChosen = j["userChosen"].get<bool>();
  }
  if (j.contains("design") && !j["design"].is_null()) {
    p.hasDesign = true;
    return ReadDesign(j["design"], p.design, r);
  }
  return true;
}

}  // namespace

const std::vector<std::string>& ProjectFamilies() {
  static const std::vector<std::string> families{"drycooler", "liqcooler", "condenser", "evaporator",
                                                 "catcondenser", "aircooler", "unit"};
  return families;
}

bool IsProjectFamily(const std::string& family) {
  const auto& f = ProjectFamilies();
  return std::find(f.begin(), f.end(), family) != f.end();
}

std::string ProjectToJson(const Project& project) {
  Json positions = Json::array();
  for (const ProjectPosition& p : project.positions) {
    Json options = Json::object();
    for (const auto& [k, v] : p.options) options[k] = v;
    Json j{{"family", p.family}, {"tag", p.tag}, {"quantity", p.quantity}, {"options", options}, {"design", p.hasDesign ? DesignJson(p.design) : Json(nullptr)}, {"userChosen", p.userChosen}, {"status", p.status}, {"messages", p.messages}};
    positions.push_back(std::move(j));
  }
  return Json{{"version", kProjectVersion}, {"customer", project.customer}, {"positions", positions}}.dump(2) + "\n";
}

bool ProjectFromJson(std::string_view text, Project& project, std::string& error) {
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    error = "проект: не JSON";
    return false;
  }
  Reader r{"проект: ", ""};
  Project read;
  int version = 0;
  if (!j.is_object()) r.fail("не объект");
  else if (!j.contains("version"))
    r.fail("нет ключа \"version\"");
  else if (r.integer(j, "version", version) && version < 1)
    r.fail("\"version\" меньше 1");
  if (r.error.empty()) r.text(j, "customer", read.customer, false);
  if (r.error.empty() && j.contains("positions") && !j["positions"].is_array()) r.fail("\"positions\" не список");
  if (r.error.empty() && j.contains("positions")) {
    for (std::size_t i = 0; i < j["positions"].size(); ++i) {
      r.where = "проект, позиция " + std::to_string(i + 1) + ": ";
      ProjectPosition p;
      if (!ReadPosition(j["positions"][i], p, r)) break;
      read.positions.push_back(std::move(p));
    }
  }
  if (!r.error.empty()) {
    error = r.error;
    return false;
  }
  project = std::move(read);
  return true;
}

bool SaveProject(const std::string& path, const Project& project, std::string& error) {
  return AtomicWriteFile(path, ProjectToJson(project), error);
}

ReadStatus LoadProject(const std::string& path, Project& project, std::string& error) {
  std::string text;
  const ReadStatus s = ReadWholeFile(path, text, error, std::size_t(64) << 20);
  if (s != ReadStatus::Ok) return s;
  if (!ProjectFromJson(text, project, error)) {
    error = path + ": " + error;
    return ReadStatus::Failed;
  }
  return ReadStatus::Ok;
}

void ApplySelection(ProjectPosition& position, const PositionSelection& selection) {
  position.messages = selection.messages;
  const ProjectDesign* pick = nullptr;
  if (selection.ran && position.userChosen && position.hasDesign) {
    for (const ProjectDesign& d : selection.rows)
      if (d.name == position.design.name) pick = &d;
    if (!pick) position.userChosen = false;  // no longer listed: the proposal takes its place
  }
  if (selection.ran && !pick && selection.proposed >= 0 && std::size_t(selection.proposed) < selection.rows.size())
    pick = &selection.rows[std::size_t(selection.proposed)];
  if (pick) {
    position.hasDesign = true;
    position.design = *pick;
    position.status = kPositionOk;
    return;
  }
  position.hasDesign = false;
  position.design = {};
  position.userChosen = false;
  position.status = kPositionFailed;
  if (selection.ran) position.messages.push_back("нет предложенной модели");
}

bool RunProject(Project& project, const PositionSelect& select, int threads,
                const std::function<void(int done, int total)>& progress, const std::atomic<bool>* cancel) {
  std::vector<ProjectPosition>& positions = project.positions;
  std::vector<PositionSelection> results(positions.size());
  std::vector<char> done(positions.size(), 0);
  const bool complete = ParallelFor(
      int(positions.size()), threads,
      [&](int i, int) {
        results[std::size_t(i)] = select(positions[std::size_t(i)]);
        done[std::size_t(i)] = 1;
      },
      progress ? ParallelProgress(progress) : ParallelProgress{}, cancel);
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (done[i]) ApplySelection(positions[i], results[i]);
  return complete;
}

}  // namespace coolsel
