// The compressor table editor: one maker's polynomial file edited.
#include "gui/machines/TForm3.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "machines/Agregat.h"

namespace coolsel::gui {

namespace {

using SWB = SelectionWindowBase;

QString Q(const std::string& s) { return QString::fromStdString(s); }

QTableWidget* Grid(QWidget* parent, const char* name, int rows, const QStringList& headings, bool numberRows) {
  auto* g = new QTableWidget(rows, int(headings.size()), parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setHorizontalHeaderLabels(headings);
  if (!numberRows) g->verticalHeader()->hide();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < g->columnCount(); ++c) g->setItem(r, c, new QTableWidgetItem);
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  return g;
}

double CellNum(const QTableWidget* g, int r, int c) {
  const QTableWidgetItem* it = g->item(r, c);
  return it ? SWB::Num(it->text()) : 0;  // a cell that is no number reads 0
}

void SetCell(QTableWidget* g, int r, int c, const QString& text) {
  if (!g->item(r, c)) g->setItem(r, c, new QTableWidgetItem);
  g->item(r, c)->setText(text);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QLineEdit* Field(QWidget* parent, const char* name, const QString& text = {}) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

}  // namespace

TForm3::TForm3(AppContext& app, QWidget* parent)
    : QWidget(parent), editor_(app.dataRoot.toStdString()), saved_(editor_) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("Создание таблицы компрессоров"));

  auto* makers = new QGroupBox(this);
  auto* makerRow = new QHBoxLayout(makers);
  auto* makerGroup = new QButtonGroup(this);
  const char* makerNames[3] = {"RadioButtonBock", "RadioButtonBitzer", "RadioButtonStream"};
  const QString makerCaptions[3] = {QStringLiteral("Bock"), QStringLiteral("Bitzer"), QStringLiteral("Copeland Stream")};
  const int makerIds[3] = {kBock, kBitzer, kStream};
  for (int i = 0; i < 3; ++i) {
    MakerButtons[std::size_t(i)] = new QRadioButton(makerCaptions[i], makers);
    MakerButtons[std::size_t(i)]->setObjectName(QString::fromLatin1(makerNames[i]));
    makerGroup->addButton(MakerButtons[std::size_t(i)], makerIds[i]);
    makerRow->addWidget(MakerButtons[std::size_t(i)]);
  }
  MakerButtons[0]->setChecked(true);

  auto* refs = new QGroupBox(this);
  auto* refRow = new QHBoxLayout(refs);
  auto* refGroup = new QButtonGroup(this);
  const char* refCaptions[4] = {"R404a", "R22", "R407C", "R134a"};
  for (int i = 0; i < 4; ++i) {
    RefButtons[std::size_t(i)] = new QRadioButton(QString::fromLatin1(refCaptions[i]), refs);
    RefButtons[std::size_t(i)]->setObjectName(QStringLiteral("RadioButtonRef%1").arg(i + 1));
    refGroup->addButton(RefButtons[std::size_t(i)], i);
    refRow->addWidget(RefButtons[std::size_t(i)]);
  }

  ButtonOpen = Button(this, "ButtonOpen", QStringLiteral("открыть"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(180);
  EditName = Field(this, "EditName");
  EditCount = Field(this, "EditCount");
  EditCount->setReadOnly(true);
  EditCount->setMaximumWidth(60);

  GridCoef = Grid(this, "GridCoef", 10, {"c", "cw", "ci", "mo"}, true);
  GridEnvelope = Grid(this, "GridEnvelope", 6, {"Xi", "Yi"}, true);
  GridTable = Grid(this, "GridTable", 10, {"Q0", "W", "I", "Qmo", "t0", "tc"}, true);
  GridNames = Grid(this, "GridNames", 0, {QStringLiteral("Название компрессора"), QStringLiteral("Хладагент")}, false);
  GridNames->setEditTriggers(QAbstractItemView::NoEditTriggers);

  CheckBoxLast = new QCheckBox(QStringLiteral("Только последний столбец"), this);
  CheckBoxLast->setObjectName(QStringLiteral("CheckBoxLast"));
  ButtonFit = Button(this, "ButtonFit", QStringLiteral("Коэффициенты"));
  ButtonCalc = Button(this, "ButtonCalc", QStringLiteral("расчет "));
  EditTo = Field(this, "EditTo", QStringLiteral("-10"));
  EditTc = Field(this, "EditTc", QStringLiteral("45"));
  EditQ = Field(this, "EditQ");
  EditW = Field(this, "EditW");
  EditIa = Field(this, "EditIa");
  EditMo = Field(this, "EditMo");
  for (QLineEdit* e : {EditQ, EditW, EditIa, EditMo}) e->setReadOnly(true);
  ButtonEnter = Button(this, "ButtonEnter", QStringLiteral("Внести"));
  ButtonDelete = Button(this, "ButtonDelete", QStringLiteral("Удалить последний"));
  ButtonWrite = Button(this, "ButtonWrite", QStringLiteral("Записать"));
  ButtonConvert = Button(this, "ButtonConvert", QStringLiteral("перегнать"));
  ButtonClose = Button(this, "ButtonClose", QStringLiteral("Закрыть"));

  // Layout: choices on top, the record (name, coefficients, envelope) on the left, the points to
  // fit and the check at one point on the right, the list and the commands below.
  auto* top = new QHBoxLayout;
  top->addWidget(makers);
  top->addWidget(refs);
  top->addWidget(ButtonOpen);
  top->addWidget(ComboBox1, 1);
  top->addWidget(new QLabel(QStringLiteral("Всего:"), this));
  top->addWidget(EditCount);

  auto* left = new QGridLayout;
  left->addWidget(new QLabel(QStringLiteral("Название"), this), 0, 0);
  left->addWidget(EditName, 0, 1);
  left->addWidget(GridCoef, 1, 0, 1, 2);
  left->addWidget(GridEnvelope, 2, 0, 1, 2);

  auto* calc = new QGridLayout;
  calc->addWidget(ButtonCalc, 0, 0);
  const std::pair<const char*, QLineEdit*> calcFields[] = {{"to", EditTo}, {"tc", EditTc}, {"Q", EditQ}, {"W", EditW}, {"Ia", EditIa}, {"mo", EditMo}};
  int col = 1;
  for (const auto& [caption, field] : calcFields) {
    calc->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col++);
    calc->addWidget(field, 0, col++);
  }
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("y = c1 + c2*to + c3*tc + c4*to^2 + c5*to*tc + c6*tc^2 + c7*to^3 + "
                                             "c8*tc*to^2 + c9*to*tc^2 + c10*tc^3"),
                              this));
  right->addWidget(GridTable);
  auto* fitRow = new QHBoxLayout;
  fitRow->addWidget(ButtonFit);
  fitRow->addWidget(CheckBoxLast);
  fitRow->addStretch();
  right->addLayout(fitRow);
  right->addLayout(calc);
  right->addWidget(GridNames);

  auto* middle = new QHBoxLayout;
  middle->addLayout(left, 2);
  middle->addLayout(right, 3);

  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {ButtonEnter, ButtonDelete, ButtonWrite, ButtonConvert}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(ButtonClose);

  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(middle, 1);
  all->addLayout(commands);
  resize(1100, 720);

  connect(makerGroup, &QButtonGroup::idClicked, this, &TForm3::MakerClick);
  connect(refGroup, &QButtonGroup::idClicked, this, &TForm3::RefClick);
  connect(ButtonOpen, &QPushButton::clicked, this, &TForm3::OpenClick);
  connect(ComboBox1, &QComboBox::activated, this, &TForm3::ComboBox1Change);
  connect(GridCoef, &QTableWidget::cellChanged, this, &TForm3::CoefficientEdited);
  connect(ButtonFit, &QPushButton::clicked, this, &TForm3::FitClick);
  connect(ButtonCalc, &QPushButton::clicked, this, &TForm3::CalcClick);
  connect(ButtonEnter, &QPushButton::clicked, this, &TForm3::EnterClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TForm3::DeleteClick);
  connect(ButtonWrite, &QPushButton::clicked, this, &TForm3::WriteClick);
  connect(ButtonConvert, &QPushButton::clicked, this, &TForm3::ConvertClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  FillCoefficients();
}

void TForm3::MakerClick(int maker) {
  editor_.SelectMaker(maker);
  OpenClick();
}

void TForm3::RefClick(int block) {
  editor_.SelectBlock(block);
  OpenClick();
}

void TForm3::OpenClick() {
  std::string error;
  // A missing file keeps the image, and with it any edits not yet written.
  const bool exists = QFileInfo::exists(QString::fromStdString(editor_.FilePath()));
  if (!editor_.Open(error)) ShowMessage(this, Q(error), MsgKind::Error);
  else if (exists) {
    saved_ = editor_;
    MarkSaved();
  }
  FillList();
}

void TForm3::FillList() {
  const auto names = editor_.Names();
  ComboBox1->clear();
  for (const auto& e : names) ComboBox1->addItem(Q(e.name), e.record);
  ComboBox1->setCurrentIndex(-1);
  EditCount->setText(QString::number(names.size()));
  const auto& listed = editor_.Listed();
  GridNames->setRowCount(int(listed.size()));
  for (int r = 0; r < int(listed.size()); ++r) {
    SetCell(GridNames, r, 0, Q(listed[std::size_t(r)].name));
    SetCell(GridNames, r, 1, Q(listed[std::size_t(r)].refrigerant));
  }
}

void TForm3::ComboBox1Change() {
  const int record = ComboBox1->currentData().toInt();
  if (record <= 0) return;
  const CompressorPolyRecord r = editor_.ShowRecord(record);
  EditName->setText(Q(r.name));
  for (int v = 0; v < 6; ++v) {
    SetCell(GridEnvelope, v, 0, SWB::General(r.env.x[std::size_t(v)]));
    SetCell(GridEnvelope, v, 1, SWB::General(r.env.y[std::size_t(v)]));
  }
  FillCoefficients();
}

void TForm3::FillCoefficients() {
  filling_ = true;
  for (int s = 0; s < 4; ++s)
    for (int j = 0; j < 10; ++j)
      SetCell(GridCoef, j, s, SWB::General(std::round(editor_.Sets().at(s)[std::size_t(j)] * 1000) / 1000));
  filling_ = false;
}

void TForm3::CoefficientEdited(int row, int col) {
  if (filling_) return;
  editor_.SetCoefficient(col, row, CellNum(GridCoef, row, col));
}

void TForm3::FitClick() {
  PolyFitPoints p;
  std::array<double, 10>* columns[6] = {&p.Q0, &p.W, &p.I, &p.Qmo, &p.t0, &p.tc};
  for (int c = 0; c < 6; ++c)
    for (int r = 0; r < 10; ++r) (*columns[c])[std::size_t(r)] = CellNum(GridTable, r, c);
  editor_.Fit(p, CheckBoxLast->isChecked());
  FillCoefficients();
}

void TForm3::CalcClick() {
  const PolyValues v = editor_.Evaluate(SWB::Num(EditTo->text()), SWB::Num(EditTc->text()));
  EditQ->setText(SWB::General(v.Q));
  EditW->setText(SWB::General(v.W));
  EditIa->setText(SWB::General(v.Ia));
  EditMo->setText(SWB::General(v.mo));
}

Envelope TForm3::EnvelopeOfGrid() const {
  Envelope e;
  for (int v = 0; v < 6; ++v) {
    e.x[std::size_t(v)] = CellNum(GridEnvelope, v, 0);
    e.y[std::size_t(v)] = CellNum(GridEnvelope, v, 1);
  }
  return e;
}

void TForm3::EnterClick() {
  if (editor_.Enter(EditName->text().toStdString(), EnvelopeOfGrid()) == 0) {
    if (editor_.Block() < 0)
      ShowMessage(this, QStringLiteral("Выберите хладагент"));
    else if (EditName->text().isEmpty())
      ShowMessage(this, QStringLiteral("Введите название компрессора"));
    else
      ShowMessage(this, QStringLiteral("В блоке %1 нет свободных записей").arg(Q(PolyBlockLabel(editor_.Block()))));
    return;
  }
  MarkEdited();
  FillList();
}

void TForm3::DeleteClick() {
  if (editor_.DeleteNamed(EditName->text().toStdString()) > 0) MarkEdited();
  FillList();
}

void TForm3::WriteClick() { Write(); }

bool TForm3::Write() {
  std::string error;
  if (!editor_.Write(error)) {
    ShowMessage(this, Q(error), MsgKind::Error);
    return false;
  }
  saved_ = editor_;
  MarkSaved();
  return true;
}

void TForm3::ConvertClick() {
  std::string error;
  const auto before = editor_.File().Image();
  if (!editor_.Convert(error)) ShowMessage(this, Q(error), MsgKind::Error);
  if (editor_.File().Image() != before) MarkEdited();
  FillList();
}

void TForm3::closeEvent(QCloseEvent* e) {
  if (!ConfirmClose(this)) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

QString TForm3::UnsavedQuestion() const {
  return QStringLiteral("Сохранить изменения в таблице компрессоров \"%1\"?")
      .arg(QFileInfo(QString::fromStdString(editor_.FilePath())).fileName());
}

bool TForm3::SaveEdits() { return Write(); }

void TForm3::DiscardEdits() {
  // The image goes back; the maker and refrigerant stay what the buttons show.
  const int maker = editor_.Maker(), block = editor_.Block();
  editor_ = saved_;
  editor_.SelectMaker(maker);
  editor_.SelectBlock(block);
  FillList();
}

namespace {
// The launcher's "Список компрессоров" opens this editor.
const bool reg =
    RegisterSingleWindow(QStringLiteral("compressors"), [](AppContext& app) -> QWidget* { return new TForm3(app); });
}  // namespace

}  // namespace coolsel::gui
