// The selection tab of a liquid-coil window: the liquid and fan catalogues behind the combos,
// the air and liquid conditions with the derived quantity, the filters, the check lists, the
// frame that places them beside the picture panels or the result grid, and the two states
// (input, results). Every change of a condition runs the family's ChangeInputs.
#include "gui/modules/SelectionWindowBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

void ModuleCatalogues::Note(const std::string& text) {
  if (std::find(LiquidMessages.begin(), LiquidMessages.end(), text) == LiquidMessages.end()) LiquidMessages.push_back(text);
}

void SelectionWindowBase::UseCatalogues(ModuleCatalogues& c, TLiquid& liquid, TFan& fan, QComboBox* liquidCombo,
                                        QLabel* percentLabel, QLineEdit* percent, QComboBox* fanCombo) {
  catalogues_ = &c;
  liquid_ = &liquid;
  fan_ = &fan;
  liquidCombo_ = liquidCombo;
  percentLabel_ = percentLabel;
  percent_ = percent;
  fanCombo_ = fanCombo;
}

void SelectionWindowBase::LoadCatalogues() {
  ModuleCatalogues& m = *catalogues_;
  std::string error;
  if (liquidCombo_) {
    *liquid_ = TLiquid();
    liquid_->Messages = [c = catalogues_](const std::string& text) { c->Note(text); };
    m.Liquids.clear();
    if (LoadLiquidCatalogue(app_.path(QString::fromLatin1(kLiquidCatalogueFile)).toStdString(), m.Liquids, error) ==
        ReadStatus::Failed)
      ShowMessage(this, Q(error), MsgKind::Error);
    liquidCombo_->clear();
    for (const liq& l : m.Liquids) liquidCombo_->addItem(Q(l.Name));
    liquidCombo_->setCurrentIndex(m.Liquids.empty() ? -1 : 0);
    liquidCombo_->setToolTip(liquidCombo_->currentText());
    ApplyLiquid();
  }

  *fan_ = TFan();
  m.Fans.clear();
  if (ReadFanFile(app_.path(QString::fromLatin1(kFanFileName)).toStdString(), m.Fans, error) == ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
  const QString fanText = fanCombo_->currentIndex() >= 0 ? fanCombo_->currentText() : fanCombo_->placeholderText();
  fanCombo_->clear();
  for (const PropFan& f : m.Fans) fanCombo_->addItem(Q(f.FanName));
  fanCombo_->setCurrentIndex(-1);
  fanCombo_->setPlaceholderText(fanText);
}

const liq* SelectionWindowBase::ChosenLiquid() const {
  if (!catalogues_ || !liquidCombo_) return nullptr;
  const int i = liquidCombo_->currentIndex();
  return i >= 0 && i < int(catalogues_->Liquids.size()) ? &catalogues_->Liquids[std::size_t(i)] : nullptr;
}

void SelectionWindowBase::ApplyLiquid() {
  if (!catalogues_ || !liquidCombo_) return;
  const liq* l = ChosenLiquid();
  const bool solution = l && l->atribute == kLiqSolution;
  if (l) liquid_->SetProp(*l);
  percentLabel_->setVisible(solution);
  percent_->setVisible(solution);
}

void SelectionWindowBase::LiquidComboChange() {
  ApplyLiquid();
  liquidCombo_->setToolTip(liquidCombo_->currentText());
  ChangeInputs();
}

void SelectionWindowBase::ApplyFan() {
  if (!catalogues_) return;
  const int i = fanCombo_->currentIndex();
  if (i >= 0 && i < int(catalogues_->Fans.size())) fan_->Properties = catalogues_->Fans[std::size_t(i)];
}

void SelectionWindowBase::FlushMessages(const std::vector<std::string>& modelMessages) {
  std::vector<std::string> all = modelMessages;
  std::vector<std::string>& pending = catalogues_->LiquidMessages;
  all.insert(all.end(), pending.begin(), pending.end());
  pending.clear();
  for (const std::string& m : all) ShowMessage(this, Q(m));
}

// --- The selection tab ---

ConditionFields SelectionWindowBase::BuildConditions(QWidget* tab, const ConditionDefaults& d,
                                                     const ConditionNames& names) {
  ConditionFields f{};
  f.AmbientLabel = new QLabel(QStringLiteral("Внешние условия"), tab);
  QFont bold = f.AmbientLabel->font();
  bold.setBold(true);
  f.AmbientLabel->setFont(bold);
  f.TAirLabel = new QLabel(QStringLiteral("Т. воздуха,°C"), tab);
  f.HeightLabel = new QLabel(QStringLiteral("Высота, км"), tab);
  f.HumidityLabel = new QLabel(QStringLiteral("Влажность,%"), tab);
  f.TAir = ConditionEdit(Dec(d.tair));
  f.Height = ConditionEdit(Dec(d.height));
  f.Humidity = ConditionEdit(Dec(d.humidity));
  f.ambient = new QGridLayout();
  f.ambient->addWidget(f.AmbientLabel, 0, 0, 1, 2);
  const std::pair<QLabel*, QLineEdit*> ambientRows[] = {
      {f.TAirLabel, f.TAir},
      {f.HeightLabel, f.Height},
      {f.HumidityLabel, f.Humidity}};
  int row = 1;
  for (auto [label, edit] : ambientRows) {
    f.ambient->addWidget(label, row, 0);
    f.ambient->addWidget(edit, row++, 1);
  }

  f.LiquidBox = new QGroupBox(QStringLiteral("Параметры жидкости"), tab);
  f.Liquid = new QComboBox(f.LiquidBox);
  connect(f.Liquid, &QComboBox::activated, this, [this] { LiquidComboChange(); });
  f.PercentLabel = new QLabel(QStringLiteral("Концентрация, %"), f.LiquidBox);
  f.Percent = NumberEdit(QStringLiteral("0"));
  connect(f.Percent, &QLineEdit::textChanged, this, [this] {
    ApplyLiquid();
    ChangeInputs();
  });
  connect(f.Percent, &QLineEdit::editingFinished, this, [this] { ApplyLiquid(); });
  const char* const captions[] = {"Т. вх. жидк,°C", "Т. вых. жидк,°C", "Расх. жидк. куб.м/ч", "Треб. произв, кВт"};
  auto* grid = new QGridLayout(f.LiquidBox);
  grid->addWidget(f.Liquid, 0, 0, 1, 3);
  grid->addWidget(f.PercentLabel, 1, 0);
  grid->addWidget(f.Percent, 1, 1);
  for (int i = 0; i < 4; ++i) {
    f.Labels[std::size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), f.LiquidBox);
    f.Fields[std::size_t(i)] = ConditionEdit(Dec(d.liquid[std::size_t(i)]), true);
    QRadioButton* b = f.Derived[std::size_t(i)] = new QRadioButton(f.LiquidBox);
    b->setToolTip(QStringLiteral("Вычисляется по остальным трем"));
    connect(b, &QRadioButton::clicked, this, [this, i] { DerivedClick(static_cast<LiquidDerived>(i)); });
    grid->addWidget(f.Labels[std::size_t(i)], i + 2, 0);
    grid->addWidget(f.Fields[std::size_t(i)], i + 2, 1);
    grid->addWidget(b, i + 2, 2);
  }
  f.Derived[1]->setChecked(true);
  f.Fields[1]->setEnabled(false);
  conditions_ = f;
  Bind(f, names);
  return f;
}

FilterFields SelectionWindowBase::BuildFilters(QWidget* tab, const QStringList& delivery, int deliveryDefault,
                                               const char* noiseMax, const std::array<const char*, 3>& noiseCaptions,
                                               const FilterNames& names) {
  FilterFields f{};
  f.MinPrice = new QCheckBox(QStringLiteral("Мин. цена из диапазона"), tab);
  f.MinPrice->setChecked(true);
  connect(f.MinPrice, &QCheckBox::toggled, this, [this] { ChangeInputs(); });
  f.MinPercent = ConditionEdit(QStringLiteral("90"));
  f.MaxPercent = ConditionEdit(QStringLiteral("150"));
  auto* band = new QHBoxLayout();
  band->addWidget(new QLabel(QStringLiteral("От"), tab));
  band->addWidget(f.MinPercent);
  band->addWidget(new QLabel(QStringLiteral("до"), tab));
  band->addWidget(f.MaxPercent);
  band->addWidget(new QLabel(QStringLiteral("%"), tab));
  f.Range = new RadioGroup(QStringLiteral("показать:"), {QStringLiteral("Все"), QStringLiteral("Из диапазона")}, tab);
  f.Range->setItemIndex(0);
  f.Delivery = new RadioGroup(QStringLiteral("срок поставки"), delivery, tab);
  f.Delivery->setItemIndex(deliveryDefault);
  for (RadioGroup* g : {f.Range, f.Delivery}) connect(g, &RadioGroup::changed, this, [this] { ChangeInputs(); });
  auto* groups = new QHBoxLayout();
  groups->addWidget(f.Range);
  groups->addWidget(f.Delivery);
  f.DP = ConditionEdit(QStringLiteral("100"));
  f.Distance = ConditionEdit(QStringLiteral("10"));
  f.NoiseMax = ConditionEdit(QString::fromLatin1(noiseMax));
  auto* limits = new QGridLayout();
  limits->addWidget(new QLabel(QStringLiteral("Сопр. по жидк., кПа"), tab), 0, 0);
  limits->addWidget(f.DP, 0, 1);
  auto* noise = new QHBoxLayout();
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[0]), tab));
  noise->addWidget(f.Distance);
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[1]), tab));
  noise->addWidget(f.NoiseMax);
  noise->addWidget(new QLabel(QString::fromUtf8(noiseCaptions[2]), tab));
  limits->addLayout(noise, 1, 0, 1, 2);
  f.layout = new QVBoxLayout();
  f.layout->setContentsMargins(0, 0, 0, 0);
  f.layout->addWidget(f.MinPrice);
  f.layout->addLayout(band);
  f.layout->addLayout(groups);
  f.layout->addLayout(limits);
  filters_ = f;
  Bind(f, names);
  return f;
}

QGridLayout* SelectionWindowBase::CheckListColumns(QWidget* tab, const std::vector<std::pair<const char*, CheckListBox*>>& lists) {
  auto* grid = new QGridLayout();
  int col = 0;
  for (auto [title, list] : lists) {
    grid->addWidget(new QLabel(QString::fromUtf8(title), tab), 0, col);
    grid->addWidget(list, 1, col++, Qt::AlignTop);
  }
  return grid;
}

void SelectionWindowBase::ReadLiquidConditions(LiquidCoilConditions& in, double& tout, double& flow,
                                               double* duty) const {
  const ConditionFields& c = conditions_;
  in.TAir = Num(c.TAir->text());
  in.TLiqIn = Num(c.Fields[0]->text());
  tout = Num(c.Fields[1]->text());
  flow = Num(c.Fields[2]->text()) / 3600;
  in.Height = Num(c.Height->text());
  in.Humidity = Num(c.Humidity->text()) / 100;
  if (duty) *duty = Num(c.Fields[3]->text()) * 1000;
}

void SelectionWindowBase::ReadConcentration(LiquidCoilConditions& in, TLiquid& liquid) const {
  const double p = Num(conditions_.Percent->text());
  if (p != in.Concentration) liquid.ClearFlags();
  in.Concentration = p;
}

LiquidDerived SelectionWindowBase::Derived() const {
  for (int i = 0; i < 4; ++i)
    if (conditions_.Derived[std::size_t(i)]->isChecked()) return static_cast<LiquidDerived>(i);
  return LiquidDerived::TLiqOut;
}

void SelectionWindowBase::DerivedClick(LiquidDerived which) {
  ReadInputData();
  for (QLineEdit* e : conditions_.Fields)
    if (e != DerivedField(which)) e->setEnabled(true);
  ChangeInputs();
  DerivedField(which)->setEnabled(false);
}

void SelectionWindowBase::BuildSelectionFrame(QWidget* tab, QLayout* extra, QLayout* lists, QPushButton* choose,
                                              int leftWidth) {
  connect(choose, &QPushButton::clicked, this, [this] { chooseClick(); });
  ConditionsBox = new QWidget(tab);
  auto* conditions = new QVBoxLayout(ConditionsBox);
  conditions->setContentsMargins(0, 0, 0, 0);
  conditions->addLayout(conditions_.ambient);
  conditions_.LiquidBox->setParent(ConditionsBox);
  conditions->addWidget(conditions_.LiquidBox);
  filters_.MinPrice->setParent(ConditionsBox);
  conditions->addLayout(filters_.layout);
  if (extra) conditions->addLayout(extra);
  conditions->addLayout(lists);
  PlaceSelectionFrame(tab, choose, leftWidth);
}

void SelectionWindowBase::PlaceSelectionFrame(QWidget* tab, QPushButton* choose, int leftWidth) {
  choose_ = choose;
  choose->setMinimumHeight(34);
  ButtonStop->setMinimumHeight(34);
  auto* runButtons = new QHBoxLayout();
  runButtons->addWidget(choose, 3);
  runButtons->addWidget(ButtonStop, 1);
  auto* left = new QVBoxLayout();
  left->addWidget(ConditionsBox);
  left->addLayout(runButtons);
  left->addWidget(ProgressBar1);
  left->addStretch(1);
  auto* leftBox = new QWidget(tab);
  leftBox->setLayout(left);
  leftBox->setFixedWidth(leftWidth);

  StringGridList->setParent(tab);
  auto* nav = new QHBoxLayout();
  nav->addWidget(ButtonPrev);
  nav->addWidget(ButtonNext);
  nav->addWidget(Label67, 1);
  nav->addStretch(0);  // keeps the column free to grow while the navigation is hidden
  auto* right = new QVBoxLayout();
  right->addWidget(PanelsBox, 1);
  right->addLayout(nav);
  right->addWidget(StringGridList, 1);

  auto* root = new QHBoxLayout(tab);
  root->addWidget(leftBox);
  root->addLayout(right, 1);
}


TypePanels SelectionWindowBase::BuildTypePanels(QWidget* tab, CheckListBox* types, const TypePanelNames& names) {
  PanelsBox = new QWidget(tab);
  TypePanels p{new PicturePanel(DrawFlatUnit, PanelsBox), new PicturePanel(DrawVUnit, PanelsBox), nullptr, nullptr};
  p.Flat->setToolTip(QStringLiteral("Плоский"));
  p.V->setToolTip(QStringLiteral("V-образный"));
  p.FlatBox = new QCheckBox(p.Flat);
  p.VBox = new QCheckBox(p.V);
  p.Flat->setOn(true);
  p.V->setOn(true);
  for (QCheckBox* c : {p.FlatBox, p.VBox}) {
    c->setChecked(true);
    c->move(8, 8);
    c->hide();
  }
  connect(p.Flat, &PicturePanel::clicked, this, [this] { TypePanelClick(0); });
  connect(p.V, &PicturePanel::clicked, this, [this] { TypePanelClick(1); });
  auto* panels = new QHBoxLayout(PanelsBox);
  panels->setContentsMargins(0, 0, 0, 0);
  panels->addWidget(p.Flat);
  panels->addWidget(p.V);
  typePanels_ = p;
  typeList_ = types;
  InputOnly.insert(InputOnly.end(), {p.Flat, p.V});
  Bind(p, names);
  return p;
}

void SelectionWindowBase::FinishTypePanelPage(QWidget* tab, QLayout* lists, CheckListBox* types,
                                              const TypePanelNames& panels, QPushButton** choose, int leftWidth) {
  *choose = new QPushButton(tab);
  BuildTypePanels(tab, types, panels);
  BuildSelectionFrame(tab, nullptr, lists, *choose, leftWidth);
}

void SelectionWindowBase::TypePanelClick(int type) {
  ToggleTypePanel(typePanels_, typeList_, type);
  CheckListBoxTypesClickCheck();
}

void SelectionWindowBase::CheckListBoxTypesClickCheck() {
  ChangeInputs();
  FollowTypeList(typePanels_, typeList_);
}

QGridLayout* SelectionWindowBase::BuildCheckLists(QWidget* tab, const std::vector<CheckListRow>& rows) {
  std::vector<std::pair<const char*, CheckListBox*>> columns;
  for (const CheckListRow& row : rows) {
    auto* list = new CheckListBox(row.items, tab);
    std::function<void()> clicked = row.clicked ? row.clicked : [this] { ChangeInputs(); };
    connect(list, &CheckListBox::clickCheck, this, [clicked] { clicked(); });
    if (row.name) *row.name = list;
    checkLists_.push_back(list);
    columns.emplace_back(row.title, list);
  }
  return CheckListColumns(tab, columns);
}

void SelectionWindowBase::CheckAllLists() {
  for (CheckListBox* l : checkLists_) l->checkAll();
}

void SelectionWindowBase::ShowStateTable(bool results) {
  for (QWidget* w : InputOnly) w->setVisible(!results);
  for (QAction* a : ResultsOnly) a->setVisible(results);
}

void SelectionWindowBase::ShowInputState() {
  StringGridList->hide();
  ButtonPrev->hide();
  ButtonNext->hide();
  Label67->hide();
  PageControl->setTabVisible(PageControl->indexOf(TabTech), false);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), false);
  if (PanelsBox) PanelsBox->show();
  ShowStateTable(false);
  ResultsShown(false);
}

void SelectionWindowBase::ShowResultsState() {
  PageControl->setTabVisible(PageControl->indexOf(TabTech), true);
  PageControl->setTabVisible(PageControl->indexOf(TabDrawing), true);
  StringGridList->show();
  if (PanelsBox) PanelsBox->hide();
  ShowStateTable(true);
  ResultsShown(true);
}

void SelectionWindowBase::FollowInputs(const std::function<void()>& follow) {
  if (building_ || following_) return;
  following_ = true;
  ShowInputState();
  if (ReadInputData()) follow();
  following_ = false;
}

}  // namespace coolsel::gui
