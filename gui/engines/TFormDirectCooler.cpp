// The catalogue air-cooler window: unit coolers chosen from catalogue ratings.
#include "gui/engines/TFormDirectCooler.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "gui/shell/TFormInfo.h"
#include "shell/CoolerRefresh.h"

namespace coolsel::gui {

TFormDirectCooler::TFormDirectCooler(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setWindowTitle(QStringLiteral("Воздухоохладители производства ООО \"Кельвора\""));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorForm);
  setPalette(pal);

  Edit1 = ConditionEdit(QStringLiteral("-8"));
  Edit2 = ConditionEdit(QStringLiteral("0"));
  Edit3 = ConditionEdit(QStringLiteral("40"));
  Edit4 = ConditionEdit(QStringLiteral("25000"));
  Edit5 = ConditionEdit(QStringLiteral("90"));
  Edit6 = ConditionEdit(QStringLiteral("150"));
  LabelEdit1 = new QLabel(this);
  LabelEdit2 = new QLabel(this);
  LabelEdit3 = new QLabel(this);
  ComboBox1 = new QComboBox(this);
  for (const char* r : kCoolerRefNames) ComboBox1->addItem(QString::fromUtf8(r));
  QStringList series, fins;
  for (const CoolerSeries& s : kCoolerSeries) series << QString::fromUtf8(s.Item);
  for (const char* f : kCoolerFinTexts) fins << QString::fromUtf8(f);
  CheckListBox1 = new CheckListBox(series, this);
  CheckListBox2 = new CheckListBox(fins, this);
  CheckBox1 = new QCheckBox(QStringLiteral("По min цене"), this);
  CheckBox1->setChecked(true);
  CheckBox2 = new QCheckBox(QStringLiteral("Только актуальные модели"), this);
  CheckBox2->setChecked(true);
  CheckBoxConsttrains = new QCheckBox(QStringLiteral("Ограничения по Ткип"), this);
  CheckBoxConsttrains->setChecked(true);
  Button1 = new QPushButton(QStringLiteral("Подбор"), this);
  Button1->setMinimumHeight(34);
  ButtonRefresh = new QPushButton(QStringLiteral("Обн базу"), this);
  ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
  ButtonRefresh->hide();
  LabelChosen = new QLabel(QStringLiteral("Выбранная модель:"), this);
  Label14 = new QLabel(QString::fromUtf8(kCoolerLimitsLabel), this);
  QFont underlined = Label14->font();
  underlined.setUnderline(true);
  Label14->setFont(underlined);
  QPalette red = Label14->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  Label14->setPalette(red);
  Label14->hide();

  // Inputs above the tabs.
  auto* fields = new QGridLayout();
  int row = 0;
  auto add = [&](QWidget* label, QWidget* field) {
    fields->addWidget(label, row, 0);
    fields->addWidget(field, row++, 1);
  };
  add(LabelEdit1, Edit1);
  add(LabelEdit2, Edit2);
  add(LabelEdit3, Edit3);
  add(new QLabel(QStringLiteral("Требуемая холодопроизводительность, Вт"), this), Edit4);
  add(new QLabel(QStringLiteral("Хладагент"), this), ComboBox1);
  auto* band = new QHBoxLayout();
  band->addWidget(CheckBox1);
  band->addWidget(new QLabel(QStringLiteral("от"), this));
  band->addWidget(Edit5);
  band->addWidget(new QLabel(QStringLiteral("до"), this));
  band->addWidget(Edit6);
  band->addWidget(new QLabel(QStringLiteral("%"), this));
  fields->addLayout(band, row++, 0, 1, 2);
  fields->addWidget(CheckBox2, row++, 0, 1, 2);
  fields->addWidget(CheckBoxConsttrains, row++, 0, 1, 2);
  CheckListBox1->setMinimumWidth(380);
  CheckListBox1->setMaximumHeight(170);
  CheckListBox2->setMaximumHeight(170);
  CheckListBox2->setMaximumWidth(90);
  auto* run = new QVBoxLayout();
  run->addWidget(Button1);
  run->addWidget(ProgressBar1);
  auto* chosen = new QHBoxLayout();
  chosen->addWidget(LabelChosen);
  chosen->addWidget(Label67, 1);
  run->addLayout(chosen);
  run->addStretch(1);
  auto* top = new QHBoxLayout();
  top->addLayout(fields);
  top->addWidget(CheckListBox1, 1);
  top->addWidget(CheckListBox2);
  top->addLayout(run);

  // "Список выбора": the panels, or the list with its remark.
  auto* listTab = new QWidget(this);
  PanelsBox = new QWidget(listTab);
  auto* panels = new QGridLayout(PanelsBox);
  panels->setContentsMargins(20, 20, 20, 20);
  panels->setSpacing(10);
  for (int s = 0; s < kCoolerSeriesCount; ++s) {
    const CoolerSeries& cs = kCoolerSeries[std::size_t(s)];
    pictures_[std::size_t(s)].load(app_.path(QStringLiteral("DirectCoolers/Images/Series/%1.png").arg(QString::fromUtf8(cs.Code))));
    auto* panel = new PicturePanel(
        [this, s](QPainter& p, const QRect& r) { DrawPictureFitted(p, r, pictures_[std::size_t(s)]); }, PanelsBox);
    panel->setToolTip(QString::fromUtf8(cs.Item));
    auto* box = new QCheckBox(QString::fromUtf8(cs.Code), panel);
    box->move(8, 8);
    box->hide();
    connect(panel, &PicturePanel::clicked, this, [this, s] { PanelClick(s); });
    Panels[std::size_t(s)] = panel;
    PanelChecks[std::size_t(s)] = box;
    panels->addWidget(panel, s / 4, s % 4);
  }
  StringGridList->setParent(listTab);
  auto* listLayout = new QVBoxLayout(listTab);
  listLayout->addWidget(PanelsBox, 1);
  listLayout->addWidget(Label14);
  listLayout->addWidget(StringGridList, 1);
  ButtonPrev->hide();
  ButtonNext->hide();

  PageControl->addTab(listTab, QStringLiteral("Список выбора"));
  PageControl->addTab(TabTech, QStringLiteral("Технические характеристики"));
  PageControl->addTab(TabDrawing, QStringLiteral("Чертеж воздухоохладителя"));
  StringGridTechChar->horizontalHeader()->hide();  // row 0 is the table's own heading
  StringGridTechChar->setColumnWidth(0, 460);

  auto* central = new QWidget(this);
  auto* root = new QVBoxLayout(central);
  root->addLayout(top);
  root->addWidget(takeCentralWidget(), 1);
  setCentralWidget(central);

  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  NPrint = file->addAction(QStringLiteral("Печать"), this, [this] { Printeasy(); });
  file->addAction(QStringLiteral("Закрыть"), this, [this] { close(); });

  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(ButtonRefresh, &QPushButton::clicked, this, [this] { ButtonRefreshClick(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(CheckListBox1, &CheckListBox::clickCheck, this, [this](int i) { CheckListBox1ClickCheck(i); });
  connect(CheckListBox2, &CheckListBox::clickCheck, this, [this] { ChangeParametrs(); });
  for (QCheckBox* c : {CheckBox1, CheckBoxConsttrains}) connect(c, &QCheckBox::toggled, this, [this] { ChangeParametrs(); });
  connect(StringGridList, &QTableWidget::currentCellChanged, this, [this](int r) {
    if (r >= 0) ShowResult(r);
  });

  printSheet = [this](const Sheet& sheet) {
    return PrintSheet(
        this, [sheet](const std::string&) { return sheet; }, StringGridTechChar->font());
  };
  for (int s = 0; s < kCoolerSeriesCount; ++s) {
    CheckListBox1->setChecked(s, kCoolerSeries[std::size_t(s)].Checked);
    Panels[std::size_t(s)]->setOn(kCoolerSeries[std::size_t(s)].Checked);
  }
  FormShow();
  resize(1360, 900);
}

void TFormDirectCooler::showEvent(QShowEvent* event) {
  SelectionWindowBase::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormDirectCooler::FormShow() {
  for (int s : {kNKW, kNKP, kWXT, kNKV, kJNX}) CheckListBox1->setChecked(s, true);
  CheckListBox1->setCurrentRow(kNKW);
  CheckListBox1ClickCheck(kNKW);
  CheckListBox2->checkAll();
  readCoolerTable();
  WriteHeaders();
  ModelChosen = false;
  LabelEdit1->setText(QStringLiteral("Температура кипения хладагента,°C"));
  LabelEdit2->setText(QStringLiteral("Температура воздуха на входе,°C"));
  LabelEdit3->setText(QStringLiteral("Температура жидкости на входе,°C"));
  ChangeParametrs();
}

void TFormDirectCooler::readCoolerTable() {
  std::string error, note;
  if (ReadCoolerTable(app_.path(QString::fromUtf8(kCoolerLength)).toStdString(),
                      app_.path(QString::fromUtf8(kCoolerTable)).toStdString(), Coolers, error,
                      &note) == ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
}

void TFormDirectCooler::ButtonRefreshClick() {
  if (!DataModule1) {
    const char* server = std::getenv(kDatabaseVariable);
    DataModule1 = std::make_unique<TDataModule1>(app_.dataRoot.toStdString(), server ? server : "");
  }
  std::string error;
  int count = 0;
  try {
    if (RefreshCoolerCache(DataModule1->Connection(), app_.path(QString::fromUtf8(kCoolerLength)).toStdString(),
                           app_.path(QString::fromUtf8(kCoolerTable)).toStdString(), count, error)) {
      readCoolerTable();
      ShowMessage(this, QStringLiteral("Таблица воздухоохладителей обновлена: %1 моделей").arg(count), MsgKind::Info);
      return;
    }
  } catch (const DbError& e) {
    error = e.what();
  }
  ShowMessage(this, Q(error), MsgKind::Error);
}

void TFormDirectCooler::WriteHeaders() {
  auto h = CoolerGridHeaders(Column4Header.toUtf8().constData());
  QStringList headings;
  const int columns = CheckBoxConsttrains->isChecked() ? kCoolerGridColumns - 1 : kCoolerGridColumns;
  for (int c = 0; c < columns; ++c) headings << Q(h[std::size_t(c)]);
  SetResultHeadings(headings, 160);
}

bool TFormDirectCooler::ReadInputData() {
  In.QRequired = Num(Edit4->text());
  In.Tevap = Num(Edit1->text());
  In.Tair = Num(Edit2->text());
  In.Tliq = Num(Edit3->text());
  In.Ref = CoolerRef(std::max(0, ComboBox1->currentIndex()));
  for (int s = 0; s < kCoolerSeriesCount; ++s) In.Series[std::size_t(s)] = CheckListBox1->checked(s);
  for (int f = 0; f < 6; ++f) In.Fins[std::size_t(f)] = CheckListBox2->checked(f);
  In.MinPrice = CheckBox1->isChecked();
  In.BandMin = Num(Edit5->text());
  In.BandMax = Num(Edit6->text());
  In.CurrentOnly = CheckBox2->isChecked();
  In.T0Limits = CheckBoxConsttrains->isChecked();
  return true;
}

void TFormDirectCooler::ChangeParametrs() {
  StringGridList->hide();
  Label14->hide();
  LabelChosen->hide();
  Label67->hide();
  PanelsBox->show();
}

CoolerControls TFormDirectCooler::Controls() const {
  CoolerControls c;
  const_cast<TFormDirectCooler*>(this)->ReadInputData();
  c.In = In;
  c.Tevap = Edit1->text().toStdString();
  c.Tair = Edit2->text().toStdString();
  c.Tliq = Edit3->text().toStdString();
  c.QRequired = Edit4->text().toStdString();
  c.TliqReadOnly = Edit3->isReadOnly();
  c.Column4 = Column4Header.toStdString();
  return c;
}

void TFormDirectCooler::ApplyControls(const CoolerControls& c) {
  for (int s = 0; s < kCoolerSeriesCount; ++s) CheckListBox1->setChecked(s, c.In.Series[std::size_t(s)]);
  {
    // The program's choice of refrigerant is not a change by the user.
    const QSignalBlocker block(ComboBox1);
    ComboBox1->setCurrentIndex(int(c.In.Ref));
  }
  for (auto [edit, text] : {std::pair{Edit1, &c.Tevap}, std::pair{Edit2, &c.Tair}, std::pair{Edit3, &c.Tliq},
                            std::pair{Edit4, &c.QRequired}})
    if (edit->text() != Q(*text)) edit->setText(Q(*text));
  Edit3->setReadOnly(c.TliqReadOnly);
  QPalette p = Edit3->palette();
  p.setColor(QPalette::Base, c.TliqReadOnly ? palette().color(QPalette::Midlight) : QColor(Qt::white));
  p.setColor(QPalette::Text, c.TliqReadOnly ? QColor(128, 128, 128) : QColor(Qt::black));
  Edit3->setPalette(p);
  Column4Header = Q(c.Column4);
  SyncPanels();
  ReadInputData();
}

void TFormDirectCooler::SyncPanels() {
  for (int s = 0; s < kCoolerSeriesCount; ++s) {
    PanelChecks[std::size_t(s)]->setChecked(CheckListBox1->checked(s));
    Panels[std::size_t(s)]->setOn(CheckListBox1->checked(s));
  }
}

void TFormDirectCooler::CheckListBox1ClickCheck(int item) {
  CoolerControls c = Controls();
  CoolerSeriesClicked(c, item, DecimalSep());
  ApplyControls(c);
  WriteHeaders();
  ChangeParametrs();
}

void TFormDirectCooler::ComboBox1Change() {
  ChangeParametrs();
  CoolerControls c = Controls();
  CoolerRefChanged(c, DecimalSep());
  ApplyControls(c);
  WriteHeaders();
  if (c.In.Ref != CoolerRef::R23) CheckListBox1->setCurrentRow(kNKW);
  else
    CheckListBox1->setCurrentRow(kNKY);
}

void TFormDirectCooler::PanelClick(int series) {
  ShowInfo(app_, QString::fromUtf8(kCoolerSeries[std::size_t(series)].Description));
}

void TFormDirectCooler::Button1Click() {
  ReadInputData();
  const InputChecks checks = CoolerCheckInputs(In);
  if (checks.Failed()) {
    ShowMessage(this, Q(checks.Failures()).trimmed());
    return;
  }
  ProgressBar1->setValue(0);
  Selection = CoolerSelect(Coolers, In, DecimalSep());
  if (Selection.Rows.empty()) {
    ShowMessage(this, QString::fromUtf8(kCoolerNoneMessage));
    return;
  }
  WriteHeaders();
  Label14->setVisible(!In.T0Limits);
  const int columns = In.T0Limits ? kCoolerGridColumns - 1 : kCoolerGridColumns;
  std::vector<std::vector<std::string>> rows;
  for (const auto& g : Selection.Grid) rows.emplace_back(g.begin(), g.begin() + columns);
  ProgressBar1->setMaximum(int(rows.size()));
  ProgressBar1->setValue(int(rows.size()));
  PanelsBox->hide();
  ShowRows(rows, Selection.Current);
  // The columns take their proportions of the grid's width now that it is shown.
  if (QLayout* l = StringGridList->parentWidget()->layout()) l->activate();
  QResizeEvent fit(StringGridList->size(), StringGridList->size());
  QCoreApplication::sendEvent(StringGridList, &fit);
  ButtonPrev->hide();
  ButtonNext->hide();
  LabelChosen->show();
  Label67->show();
  PageControl->setCurrentIndex(0);
}

void TFormDirectCooler::ShowResult(int row) {
  if (row < 0 || row >= int(Selection.Rows.size())) return;
  ReadInputData();
  const CoolerTexts texts{Edit1->text().toStdString(), Edit2->text().toStdString(), Edit3->text().toStdString(),
                          Edit4->text().toStdString()};
  FillTechTable(CoolerTechTable(Coolers, In, Selection, row, texts, DecimalSep()), kCoolerTechRows);
  const Cooler& c = Coolers[std::size_t(Selection.Rows[std::size_t(row)])];
  ShowDrawing(app_.path(Q(CoolerDrawingPath(c))), app_.path(QString::fromUtf8(kCoolerNoDrawing)));
  ModelChosen = true;
  Label67->setText(Q(c.Name));
}

void TFormDirectCooler::Printeasy() {
  if (!ModelChosen) {
    ShowMessage(this, QStringLiteral("Воздухоохладитель не выбран: выполните подбор и выберите модель в списке"));
    return;
  }
  printSheet(TechTableSheet(ShownTechTable(), 11, CurrentSheetDateTime()));
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("directcooler"),
                                [](AppContext& app) -> QWidget* { return new TFormDirectCooler(app); });
}  // namespace

}  // namespace coolsel::gui
