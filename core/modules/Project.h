// A customer's project: the positions of one offer, each a selection of one family with its
// conditions, a quantity, a tag and the design chosen for it. Kept as one JSON file (the keys are
// described in docs/PROJECT.md) with a version number, so that a later program still opens it.
//
// The selection itself is not here: a position's conditions are the options of its family's
// selection by name, and RunProject calls the selection it is given for each position.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numerics/BinaryIO.h"

namespace coolsel {

// The version this program writes; files of this or a later version open (unknown keys are
// skipped), files without one do not.
inline constexpr int kProjectVersion = 1;

// The seven families a position may be, by the name of their selection command.
const std::vector<std::string>& ProjectFamilies();
bool IsProjectFamily(const std::string& family);

// One row of a selection's list: what the project keeps of a design.
struct ProjectDesign {
  std::string name;
  int row = 0;       // 1 for the first row of the list, as the selection numbers it
  double price = 0;  // in the catalogue's currency
  // The rated figures of the row, in the selection's units, in its order.
  std::vector<std::pair<std::string, double>> figures;
  bool operator==(const ProjectDesign&) const = default;
};

inline constexpr const char* kPositionOk = "ok";
inline constexpr const char* kPositionFailed = "failed";

struct ProjectPosition {
  std::string family, tag;
  int quantity = 1;
  // The selection's options by name without dashes, as given; an option not listed takes the
  // selection's default.
  std::vector<std::pair<std::string, std::string>> options;
  bool hasDesign = false;
  ProjectDesign design;
  // The design is the one the user picked, not the proposed row: a rerun keeps it while it is
  // still listed.
  bool userChosen = false;
  std::string status;  // "" not run yet, kPositionOk, kPositionFailed
  std::vector<std::string> messages;
  bool operator==(const ProjectPosition&) const = default;
};

struct Project {
  std::string customer;
  std::vector<ProjectPosition> positions;
  bool operator==(const Project&) const = default;
};

// The file's text (UTF-8 JSON, two-space indent, a line feed at the end).
std::string ProjectToJson(const Project& project);
// False with a message naming what is wrong (the key, the position from 1) for text that is not a
// project; `project` is then untouched.
bool ProjectFromJson(std::string_view text, Project& project, std::string& error);
// Atomic: a failed save leaves the old file.
bool SaveProject(const std::string& path, const Project& project, std::string& error);
ReadStatus LoadProject(const std::string& path, Project& project, std::string& error);

// What one selection gives for a position.
struct PositionSelection {
  bool ran = false;  // false: the checks refused the conditions, nothing was listed
  std::vector<ProjectDesign> rows;
  int proposed = -1;  // index into rows, -1: none proposed
  std::vector<std::string> messages;
};
using PositionSelect = std::function<PositionSelection(const ProjectPosition&)>;

// Settles a position from its selection: the row the user chose when it is still listed (by
// name), else the proposed row; "failed" with the messages when the checks refused it or no row
// was proposed.
void ApplySelection(ProjectPosition& position, const PositionSelection& selection);

// Runs `select` for every position and applies it. Positions run on `threads` workers (0: one per
// core; `select` must then be safe to call from several threads); each writes only its own
// position, so the result does not depend on the thread count. Failed checks are a result of
// the position (the others go on); an exception of `select` (conditions it cannot take at all)
// stops the run and is rethrown. progress(done, total) on the caller's thread; false when
// `cancel` turned true (positions not reached keep what they had).
bool RunProject(Project& project, const PositionSelect& select, int threads,
                const std::function<void(int done, int total)>& progress = {},
                const std::atomic<bool>* cancel = nullptr);

}  // namespace coolsel
