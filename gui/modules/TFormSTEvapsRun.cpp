// The shell-and-tube evaporator window at work: the derived quantity, the conditions and filters
// read from the fields, the selection run and the result shown, and the selected result printed.
#include "gui/modules/TFormSTEvaps.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "modules/STEvSheets.h"
#include "numerics/Lang.h"
#include "properties/RefFile.h"
#include "gui/modules/TFormSTEvapsParts.h"

namespace coolsel::gui {

using namespace stevaps;

// --- Conditions ---

STEvDerived TFormSTEvaps::DerivedQuantity() const {
  if (RBTLiqIn->isChecked()) return STEvDerived::TLiqIn;
  if (RBTliqOut->isChecked()) return STEvDerived::TLiqOut;
  if (RBDuty->isChecked()) return STEvDerived::Duty;
  return STEvDerived::Flow;
}

QLineEdit* TFormSTEvaps::DerivedEdit(STEvDerived which) const {
  switch (which) {
    case STEvDerived::TLiqIn: return EditTLiqIn;
    case STEvDerived::TLiqOut: return EditTLiqOut;
    case STEvDerived::Flow: return EditFlowRate;
    case STEvDerived::Duty: return EditDuty;
  }
  return EditFlowRate;
}

void TFormSTEvaps::DerivedButtonClick() {
  for (QLineEdit* e : {EditTLiqIn, EditTLiqOut, EditFlowRate, EditDuty}) e->setReadOnly(false);
  ChangeInputs();
  DerivedEdit(DerivedQuantity())->setReadOnly(true);
}

void TFormSTEvaps::ReadMainInputs() {
  STEvInputs& in = STEvModule().Inputs.In;
  ReadNumbers({{&in.Duty, EditDuty, 1000}, {&in.TEvapDew, EditTEv}, {&in.tCond, EditTcond}, {&in.tsc, EditTsc}, {&in.tsh, EditTsh}, {&in.tLiqIn, EditTLiqIn}, {&in.tLiqOut, EditTLiqOut}, {&in.VolFlowLiqIn, EditFlowRate, 1, 3600}, {&in.Percentage, EditPercentage}, {&in.Foulingliq, EditLiqFouling, 0.0001}, {&in.FoulingRef, EditRefFouling, 0.0001}, {&in.MassFlow, EditMassFlow, 1, 3600}});
  in.AlfaEvCalculateMethod = NChen->isChecked() ? 1 : 0;
}

bool TFormSTEvaps::ReadInputData() {
  ReadMainInputs();
  MainProperty& d = STEvModule().STEvDesign;
  auto mm = [](const QLineEdit* e) { return Num(e->text()) / 1000; };
  auto integer = [](const QLineEdit* e, int fallback) {
    const std::optional<double> v = NumOpt(e->text());
    return v ? int(std::nearbyint(*v)) : fallback;
  };
  d.Name = CutTo100(EditName->text().toStdString());
  d.Sfx = mm(EditStepFront);
  d.Sdx = mm(EditStepDeep);
  d.Configurationx = RadioGroupConfig->itemIndex();
  d.TubeLength = mm(EditTubeLength);
  d.NPassesX = integer(EditNPasses, 2);
  d.Ntubex = integer(EditNtube, 0);
  d.NRowsx = integer(EditNRows, 0);
  d.CircuitX = integer(EditNCircuits, 1);
  d.DnarX = mm(EditDouter);
  d.WallTickX = mm(EditWallTick);
  const int tube = std::max(0, CBXTubeMaterial->currentIndex());
  d.ThermocondTr = kTubeMaterials[tube].conductivity;
  d.DensityTr = kTubeMaterials[tube].density;
  d.FinEnable = CheckBoxUseTubeFinning->isChecked();
  d.FinNum = integer(EditFinNum, 1);
  d.FinHeightBefore = mm(EditFinHeightBefore);
  d.FinHeight = mm(EditFinHeight);
  d.FinTwist = Num(EditFinTwist->text()) * std::numbers::pi / 180;
  d.NBaffles = integer(EditNBuffles, 0);
  d.FirstBaffleDistance = mm(EditFirstBaffleDistance);
  d.LastBaffleDistance = mm(EditLastBuffleDistance);
  d.BaffleDistance = STEvBaffleDistance(d.TubeLength, d.FirstBaffleDistance, d.LastBaffleDistance, d.NBaffles);
  d.BaffleCut = Num(EditBuffleCut->text());
  const int shell = std::max(0, CBXShellMaterial->currentIndex());
  d.ThermocondShell = kShellMaterials[shell].conductivity;
  d.DensityShell = kShellMaterials[shell].density;
  d.DiamNozzles = mm(EditDiamNozzles);
  auto nozzle = [](const QLineEdit* e) { return NumOpt(e->text()).value_or(100) / 1000; };
  d.DiamRefin = nozzle(EditDiamRefIn);
  d.DiamRefOut = nozzle(EditDiamRefOut);
  d.DiamLiqInOutlet = nozzle(EditDiamLiqInOut);
  d.LiqInletNumber = integer(EditLiqInlets, 1);
  d.InOutRefDimentions = CutTo100(EditRefConnections->text().toStdString());
  d.InOutLiqDimentions = CutTo100(EditLiqConnections->text().toStdString());
  d.Price = Num(EditPrice->text());
  d.Currency = CBXCurrency->currentText().toStdString();
  d.massInst = Num(EditMass->text());
  d.Dimentions = CutTo100(EditDimentions->text().toStdString());
  d.TypeSTEv = STEvTypeCode(d.NPassesX);
  double v = 0;
  if (!RequiredNumber(EditShellLength, v)) return false;
  d.ShellLength = v / 1000;
  if (!RequiredNumber(EditShellDiameter, v)) return false;
  d.ShellDiameter = v / 1000;
  if (!RequiredNumber(EditShellWallThickness, v)) return false;
  d.ShellWallThickness = v / 1000;
  return true;
}

void TFormSTEvaps::ChangeInputs() {
  if (building_ || changing_) return;
  changing_ = true;
  STEvModuleState& m = STEvModule();
  if (!StringGridList->isHidden()) ShowInputState();
  ButtonPrintCalc->setEnabled(false);
  ButtonPrintProd->setEnabled(false);
  ReadInputData();
  STEvInputs& in = m.Inputs.In;
  // The derived liquid quantity first, so the mass flow follows the duty it ends with.
  const STEvDerived which = DerivedQuantity();
  if (const std::optional<double> v = STEvDerivedValue(in, which, m.Inputs.Liquid); v && std::isfinite(*v)) {
    DerivedEdit(which)->setText(Fixed(*v, 2));
    ReadMainInputs();
  }
  if (m.Inputs.Ref) {
    const STEvCycleShown s = STEvCycle(*m.Inputs.Ref, in);
    EditPcond->setText(Fixed(s.PcondBar, 2));
    EditPEv->setText(Fixed(s.PEvBar, 2));
    EditX->setText(Fixed(s.X, 4));
    EditTStart->setText(Fixed(s.TStart, 2));
    EditTmean->setText(Fixed(s.Tmean, 2));
    if (s.MassFlow) EditMassFlow->setText(Fixed(*s.MassFlow, 4));
    in.MassFlow = Num(EditMassFlow->text()) / 3600;
  }
  const bool several = STEvModule().STEvDesign.NBaffles > 1;
  for (QWidget* w : {static_cast<QWidget*>(LabelFirstBaffle), static_cast<QWidget*>(EditFirstBaffleDistance),
                     static_cast<QWidget*>(LabelLastBaffle), static_cast<QWidget*>(EditLastBuffleDistance)})
    w->setVisible(several);
  EditBuffleDistance->setText(Fixed(m.STEvDesign.BaffleDistance * 1000, 1));
  changing_ = false;
}

void TFormSTEvaps::StepAutoClick() {
  const bool autoStep = CheckBoxStepAuto->isChecked();
  EditStepDeep->setEnabled(!autoStep);
  if (autoStep) EditStepDeep->setText(Fixed(STEvAutoStepDeep(Num(EditStepFront->text())), 4));
  ShellDiameterChange();
}

void TFormSTEvaps::ShellDiameterChange() {
  const int n = getMaxTubeNumber(Num(EditShellDiameter->text()) / 1000, Num(EditDouter->text()) / 1000,
                                 Num(EditStepFront->text()) / 1000, Num(EditStepDeep->text()) / 1000,
                                 int(Num(EditNCircuits->text())), int(Num(EditNPasses->text())));
  EditNTrMax->setText(QString::number(n));
}

STEvFilters TFormSTEvaps::ReadFilters() const {
  STEvFilters f;
  f.LiqDP = NumOpt(EditLiqDP->text());
  f.RefDP = NumOpt(EditRefDP->text());
  f.MinPercent = NumOpt(EditMinPercent->text());
  f.MaxPercent = NumOpt(EditMaxPercent->text());
  f.RangeOnly = RadioGroupDiapazon->itemIndex() == 1;
  f.MinPrice = CheckBoxMinPrice->isChecked();
  for (int i = 0; i < 2; ++i) f.Types[std::size_t(i)] = CheckListBoxTypes->checked(i);
  for (int i = 0; i < 2; ++i) f.Circuits[std::size_t(i)] = CheckListBoxCircuits->checked(i);
  for (int i = 0; i < 3; ++i) f.Materials[std::size_t(i)] = CheckListBoxTubeMaterial->checked(i);
  f.OnlyActual = CheckBoxShowOnlyActual->isChecked();
  return f;
}

// --- The selection run ---

void TFormSTEvaps::Completed() {
  TLanguageTable t;
  t.SetLanguage(Lang());
  ShowMessage(this, L(t.CalculationIsCompleted), MsgKind::Info);
}

void TFormSTEvaps::chooseClick() {
  if (Running()) return;
  STEvModuleState& m = STEvModule();
  ReadMainInputs();
  if (!m.Inputs.Ref) {
    ShowMessage(this, QStringLiteral("Хладагент не загружен"));
    Completed();
    return;
  }
  if (!PassesChecks(STEvCheckMainInputs(*m.Inputs.Ref, m.Inputs.Liquid, m.Inputs.In, Lang(), DecimalSep()))) {
    Completed();
    return;
  }
  announce_ = true;
  StartSelection(
      m, ReadFilters(),
      [](STEvModels& list, STEvWindowInputs& in, TLiquid& liquid, const STEvFilters& f, char,
         const std::function<void(int, int)>& progress, int threads, const std::atomic<bool>* cancel) {
        return STEvRunSelection(list, *in.Ref, in.In, liquid, f, progress, threads, cancel);
      },
      [](const STEvModels& list, const STEvSelectionRun& run, const STEvFilters&, char sep) {
        return STEvGridRows(list, run, sep);
      });
}

void TFormSTEvaps::ResultsShown(bool shown) {
  NPrintItem->setEnabled(shown);
  if (shown && announce_) {
    announce_ = false;
    Completed();
  }
}

void TFormSTEvaps::ShowResult(int row) {
  STEvModuleState& m = STEvModule();
  STEvProperty* d = ResultDesign(m, row);
  if (!d || !d->Ref) return;
  const TTechar report = d->shortReport(Lang(), DecimalSep());
  FillTechTable(report, report.len());
  ShowDrawing(d->Main.DrawingLink.empty() ? QString() : app_.path(kDrawingFolder + L(d->Main.DrawingLink)),
              app_.path(kNoDrawing));
  FlushMessages();
}

// --- Printing ---

namespace {

QFont ReportFont(const QWidget* w) {
  QFont f = w->font();
  f.setPointSize(8);
  return f;
}

}  // namespace

void TFormSTEvaps::PrintSelected() {
  STEvModuleState& m = STEvModule();
  if (StringGridList->rowCount() == 0) return;
  STEvProperty* d = ResultDesign(m, std::max(0, StringGridList->currentRow()));
  if (!d || !d->Ref) return;
  const TTechar report = d->shortReport(Lang(), DecimalSep());
  const std::string name = d->Main.Name;
  const int lang = Lang();
  PrintSheet(
      this, [name, report, lang](const std::string& when) { return STEvReportSheet(name, report, lang, when); },
      ReportFont(this));
}

}  // namespace coolsel::gui
