// coolsel-cli refrigerant list | import FILE [--out DIR] | sat --ref NAME (--t C | --p PA) |
// state --ref NAME --p PA (--t C | --h JKG) [--x Q]: the refrigerant files of the data root
// ("Refdata/mass<NAME>.ref"), the import of a workbook, and properties from the tables. Output
// keys are the names of the engine's operations; values in SI units (Pa, J/kg, kg/m3, J/(kg K),
// Pa s, W/(m K), N/m), temperatures in C.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

#include "cli/Cli.h"
#include "numerics/UnitUtil.h"
#include "properties/RefFile.h"
#include "properties/Refrigerant.h"

namespace coolsel::cli {
namespace {

std::string Folder(const Context& ctx) { return ctx.path(kRefdataFolder); }

TRef Load(const Context& ctx, const std::string& name) {
  const std::vector<std::string> names = ListRefrigerants(Folder(ctx));
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    throw InputError("хладагент \"" + name + "\" не найден в \"" + Folder(ctx) + "\"" +
                     (known.empty() ? std::string(" (папка пуста)") : " (есть: " + known + ")"));
  }
  TRef ref;
  std::string error;
  const std::string path = RefFilePath(Folder(ctx), name);
  if (ref.ReadFromFile(path, error) != ReadStatus::Ok) throw FileError(error.empty() ? "нет файла \"" + path + "\"" : error);
  return ref;
}

double Number(const std::string& text, const char* what) {
  double v = 0;
  if (!ParseNumber(text, '.', v)) throw InputError(std::string(what) + ": \"" + text + "\" — не число");
  return v;
}

double Pressure(const std::string& text) {
  const double p = Number(text, "--p");
  if (!(p > 0)) throw InputError("--p: давление " + text + " Па должно быть больше нуля");
  return p;
}

// The saturation properties at one bubble and one dew pressure.
void SaturationAt(const TRef& r, double pb, double pd, Json& out) {
  out["DensityBubbleFromP"] = r.DensityBubbleFromP(pb);
  out["DensityDewFromP"] = r.DensityDewFromP(pd);
  out["CpBubble"] = r.CpBubble(pb);
  out["CpDew"] = r.CpDew(pd);
  out["ViscosityBubbleFromP"] = r.ViscosityBubbleFromP(pb);
  out["ViscosityDewFromP"] = r.ViscosityDewFromP(pd);
  out["ThermalConductivityBubbleFromP"] = r.ThermalConductivityBubbleFromP(pb);
  out["ThermalConductivityDewFromP"] = r.ThermalConductivityDewFromP(pd);
  out["PrandtlBubbleP"] = r.PrandtlBubbleP(pb);
  out["PrandtlDewP"] = r.PrandtlDewP(pd);
  out["LiqSurfaceTension"] = r.LiqSurfaceTension(pd);
}

struct Args {
  std::string ref, t, p, h, x, file, out;
};

const bool reg = RegisterCommands(25, {"refrigerant"}, [](CLI::App& app, Context& ctx) {
  CLI::App* cmd = app.add_subcommand("refrigerant", "Refrigerant tables (Refdata/mass<NAME>.ref of the data root)");
  cmd->require_subcommand(1);
  auto args = std::make_shared<Args>();

  CLI::App* list = cmd->add_subcommand("list", "Every refrigerant file of the data root with its constants");
  list->callback([&ctx] {
    Json rows = Json::array();
    for (const std::string& name : ListRefrigerants(Folder(ctx))) {
      TRef r;
      std::string error;
      if (r.ReadFromFile(RefFilePath(Folder(ctx), name), error) != ReadStatus::Ok) {
        PrintNote(error, ctx.tr);
        continue;
      }
      const SatPropline& s = r.SatProp;
      rows.push_back(Json{{"name", name},
                          {"RefName", s.RefName},
                          {"length", s.length},
                          {"ntables", r.Prop.ntables},
                          {"nlines", r.Prop.nlines},
                          {"MolarMass", s.MolarMass},
                          {"NormalBoilingPoint", s.NormalBoilingPoint},
                          {"CPTemperature", s.CPTemperature},
                          {"CPPressure", s.CPPressure},
                          {"GWP", s.GWP},
                          {"ASHRAE", s.ASHRAE}});
    }
    PrintRows(rows, ctx, std::cout);
  });

  CLI::App* import = cmd->add_subcommand(
      "import", "Import a workbook (.xlsx, or sheet1.csv with sheet2.csv beside it) as mass<RefName>.ref");
  import->add_option("FILE", args->file, "The workbook")->required();
  import->add_option("--out", args->out, "Folder for the file (default: Refdata of the data root)");
  import->callback([&ctx, args] {
    TRef ref;
  std::string error, saved;
  if (!ref.ReadFromXL(args->file, error)) throw FileError(error);
  if (!SaveRefrigerant(ref, args->out.empty() ? Folder(ctx) : args->out, saved, error)) throw FileError(error);
  PrintObject(Json{{"RefName", ref.SatProp.RefName},
                   {"file", saved},
                   {"length", ref.SatProp.length},
                   {"ntables", ref.Prop.ntables},
                   {"nlines", ref.Prop.nlines}},
              ctx, std::cout);
});

CLI::App* sat = cmd->add_subcommand(
    "sat",
    "Saturation properties at a temperature (bubble and dew pressure) or at a pressure (bubble and dew "
    "temperature)");
sat->add_option("--ref", args->ref, "Refrigerant name from 'refrigerant list'")->required();
CLI::Option* st = sat->add_option("--t", args->t, "Saturation temperature, C");
CLI::Option* sp = sat->add_option("--p", args->p, "Saturation pressure, Pa");
st->excludes(sp);
sat->callback([&ctx, args] {
  if (args->t.empty() == args->p.empty()) throw InputError("укажите либо --t, либо --p");
  const TRef r = Load(ctx, args->ref);
  Json out{{"RefName", r.SatProp.RefName}};
  if (!args->t.empty()) {
    const double t = Number(args->t, "--t");
    const double pb = r.LiqPressFromT(t), pd = r.VapPressFromT(t);
    out["t"] = t;
    out["LiqPressFromT"] = pb;
    out["VapPressFromT"] = pd;
    out["EnthalpyBubbleFromT"] = r.EnthalpyBubbleFromT(t);
    out["EnthalpyDewFromT"] = r.EnthalpyDewFromT(t);
    SaturationAt(r, pb, pd, out);
  } else {
    const double p = Pressure(args->p);
    out["p"] = p;
    out["TbubbleFromP"] = r.TbubbleFromP(p);
    out["TDewFromP"] = r.TDewFromP(p);
    out["EnthalpyBubbleFromP"] = r.EnthalpyBubbleFromP(p);
    out["EnthalpyDewFromP"] = r.EnthalpyDewFromP(p);
    SaturationAt(r, p, p, out);
  }
  PrintObject(out, ctx, std::cout);
});

CLI::App* state = cmd->add_subcommand(
    "state", "A state from pressure and temperature (Enthalpy, Density) or pressure and enthalpy (TFromPH); xVap");
state->add_option("--ref", args->ref, "Refrigerant name from 'refrigerant list'")->required();
state->add_option("--p", args->p, "Pressure, Pa")->required();
CLI::Option* ot = state->add_option("--t", args->t, "Temperature, C");
CLI::Option* oh = state->add_option("--h", args->h, "Enthalpy, J/kg");
CLI::Option* ox = state->add_option("--x", args->x, "Quality 0..1 at the saturation temperature (with --t)");
ot->excludes(oh);
ox->needs(ot);
state->callback([&ctx, args] {
  if (args->t.empty() == args->h.empty()) throw InputError("укажите либо --t, либо --h");
  const double p = Pressure(args->p);
  double x = 0;
  if (!args->x.empty()) {
    x = Number(args->x, "--x");
    if (x < 0 || x > 1) throw InputError("--x: степень сухости " + args->x + " вне 0…1");
  }
  const TRef r = Load(ctx, args->ref);
  Json out{{"RefName", r.SatProp.RefName}, {"p", p}};
  if (!args->t.empty()) {
    const double t = Number(args->t, "--t");
    out["t"] = t;
    const double h = r.Enthalpy(t, p, x);
    out["Enthalpy"] = h;
    out["x"] = x;
    out["Density"] = r.Density(t, p);
    out["xVap"] = r.xVap(p, h);
    out["TFromPH"] = r.TFromPH(p, h);
  } else {
    const double h = Number(args->h, "--h");
    const double t = r.TFromPH(p, h);
    const double q = r.xVap(p, h);
    out["h"] = h;
    out["TFromPH"] = t;
    out["xVap"] = q;
    // Inside the dome the isobars cross the phase change: the homogeneous density is the one
    // that means something there.
    if (q > 0 && q < 1) out["DensityVapLiqFromP"] = r.DensityVapLiqFromP(p, q);
    else
      out["Density"] = r.Density(t, p);
  }
  PrintObject(out, ctx, std::cout);
});
});

}  // namespace
}  // namespace coolsel::cli
