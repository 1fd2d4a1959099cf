// The liquid catalogue editor.
#include "gui/properties/TLiqProperty.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/shell/Dialogs.h"
#include "numerics/UnitUtil.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

namespace {

char DecimalSep() {
  const QString p = QLocale().decimalPoint();
  return p.size() == 1 && p[0].unicode() < 0x80 ? char(p[0].unicode()) : '.';
}

QString Num(double v) { return QString::fromStdString(FormatGeneral(v, DecimalSep())); }

bool ParseCell(const QString& text, double& v) { return ParseNumber(text.toStdString(), DecimalSep(), v); }

QString CellText(const QTableWidget* grid, int row, int col) {
  const QTableWidgetItem* it = grid->item(row, col);
  return it ? it->text() : QString();
}

// What a name becomes in the file: Windows-1251, at most 255 bytes.
std::string StoredName(const QString& text) {
  std::string bytes = Utf8ToCp1251(text.toStdString());
  if (bytes.size() > 255) bytes.resize(255);
  return Cp1251ToUtf8(bytes);
}

const QString kCornerProp = QStringLiteral("t\\%");
const QString kCornerPoint = QStringLiteral("-\\%");

}  // namespace

TLiqProperty::TLiqProperty(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("LiqProperty"));
  setWindowTitle(QStringLiteral("LiqProperty"));

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setMinimumWidth(220);
  EditLiqNameRus = new QLineEdit(this);
  EditLiqNameRus->setObjectName(QStringLiteral("EditLiqNameRus"));
  EditLiqNameEng = new QLineEdit(this);
  EditLiqNameEng->setObjectName(QStringLiteral("EditLiqNameEng"));
  EditId = new QLineEdit(this);
  EditId->setObjectName(QStringLiteral("EditId"));
  EditId->setReadOnly(true);
  EditId->setMaximumWidth(80);

  GroupKind = new QGroupBox(QStringLiteral("Тип жидкости"), this);
  RadioButton1 = new QRadioButton(QStringLiteral("Раствор"), GroupKind);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(QStringLiteral("Жидкость (рекомендуется)"), GroupKind);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  RadioButton3 = new QRadioButton(QStringLiteral("Жидкость в одной точке"), GroupKind);
  RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
  auto* kindBox = new QVBoxLayout(GroupKind);
  kindBox->addWidget(RadioButton1);
  kindBox->addWidget(RadioButton2);
  kindBox->addWidget(RadioButton3);

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  AddRow = button("AddRow", QStringLiteral("Добавить строку"));
  DelRow = button("DelRow", QStringLiteral("Убрать строку"));
  Addcol = button("Addcol", QStringLiteral("Добавить колонку"));
  DelCol = button("DelCol", QStringLiteral("Убрать колонку"));
  SaveButton = button("SaveButton", QStringLiteral("Сохранить"));
  DelButton = button("DelButton", QStringLiteral("Удалить"));
  ButtonReformatLiq = button("ButtonReformatLiq", QStringLiteral("переформат"));
  AddButton = button("AddButton", QStringLiteral("Добавить"));
  OpenButton = button("OpenButton", QStringLiteral("Открыть"));
  Apply = button("Apply", QStringLiteral("Применить"));
  AddButton->hide();
  OpenButton->hide();
  Apply->hide();

  DenGrid = NewGrid("DenGrid");
  HeatGrid = NewGrid("HeatGrid");
  DinViscGrid = NewGrid("DinViscGrid");
  ThermoCondGrid = NewGrid("ThermoCondGrid");
  BoilPoint = NewGrid("BoilPoint");
  SolidPoint = NewGrid("SolidPoint");
  BoilPoint->setMaximumHeight(80);
  SolidPoint->setMaximumHeight(80);
  LabelDen = new QLabel(QStringLiteral("Плотность, кг/м^3"), this);
  LabelHeat = new QLabel(QStringLiteral("Теплоемкость Дж/(кг*К)"), this);
  LabelDinVisc = new QLabel(QStringLiteral("Динамическая вязкость, сантипуаз"), this);
  LabelThermoCond = new QLabel(QStringLiteral("Теплопроводность, Вт/(м*К)"), this);
  LabelBoilPoint = new QLabel(QStringLiteral("Точка кипения"), this);
  LabelSolidPoint = new QLabel(QStringLiteral("Точка замерзания"), this);
  LabelHint = new QLabel(
      QStringLiteral("(температуру  вводить в первый столбец по возрастанию, концентрацию по возрастанию в первую строку)"),
      this);
  LabelHint->setWordWrap(true);

  // Layout: the list, names and kind on top, then the command buttons, then the grids.
  auto* top = new QGridLayout();
  top->addWidget(ComboBox1, 0, 0, 1, 2);
  top->addWidget(new QLabel(QStringLiteral("Название"), this), 1, 0);
  top->addWidget(EditLiqNameRus, 1, 1);
  top->addWidget(new QLabel(QStringLiteral("Name"), this), 2, 0);
  top->addWidget(EditLiqNameEng, 2, 1);
  top->addWidget(new QLabel(QStringLiteral("id"), this), 3, 0);
  top->addWidget(EditId, 3, 1, Qt::AlignLeft);
  auto* buttons = new QGridLayout();
  buttons->addWidget(AddRow, 0, 0);
  buttons->addWidget(DelRow, 1, 0);
  buttons->addWidget(Addcol, 0, 1);
  buttons->addWidget(DelCol, 1, 1);
  buttons->addWidget(SaveButton, 0, 2);
  buttons->addWidget(DelButton, 1, 2);
  buttons->addWidget(ButtonReformatLiq, 2, 2);
  auto* header = new QHBoxLayout();
  header->addLayout(top, 2);
  header->addWidget(GroupKind, 1);
  header->addLayout(buttons, 1);

  auto* grids = new QGridLayout();
  auto place = [grids](QLabel* label, QTableWidget* grid, int row, int col) {
    grids->addWidget(label, row * 2, col);
    grids->addWidget(grid, row * 2 + 1, col);
  };
  place(LabelDen, DenGrid, 0, 0);
  place(LabelHeat, HeatGrid, 0, 1);
  place(LabelDinVisc, DinViscGrid, 1, 0);
  place(LabelThermoCond, ThermoCondGrid, 1, 1);
  place(LabelBoilPoint, BoilPoint, 2, 0);
  place(LabelSolidPoint, SolidPoint, 2, 1);

  auto* main = new QVBoxLayout(this);
  main->addLayout(header);
  main->addWidget(LabelHint);
  main->addLayout(grids, 1);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
    if (!filling_) ComboBox1Change();
  });
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { ApplyLayout(kLiqSolution); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { ApplyLayout(kLiqOverTemp); });
  connect(RadioButton3, &QRadioButton::clicked, this, [this] { ApplyLayout(kLiqSinglePoint); });
  connect(AddRow, &QPushButton::clicked, this, &TLiqProperty::AddRowClick);
  connect(DelRow, &QPushButton::clicked, this, &TLiqProperty::DelRowClick);
  connect(Addcol, &QPushButton::clicked, this, &TLiqProperty::AddcolClick);
  connect(DelCol, &QPushButton::clicked, this, &TLiqProperty::DelColClick);
  connect(SaveButton, &QPushButton::clicked, this, &TLiqProperty::SaveButtonClick);
  connect(AddButton, &QPushButton::clicked, this, &TLiqProperty::SaveButtonClick);
  connect(DelButton, &QPushButton::clicked, this, &TLiqProperty::DelButtonClick);
  connect(ButtonReformatLiq, &QPushButton::clicked, this, &TLiqProperty::ButtonReformatLiqClick);
  connect(OpenButton, &QPushButton::clicked, this, &TLiqProperty::Open);
  connect(Apply, &QPushButton::clicked, this, [this] {
    auto x = std::make_unique<liq>();
    if (WriteRecord(*x)) Working = std::move(*x);
  });
  // The headers of DenGrid are the headers of every grid: keep the copies current while typing.
  connect(DenGrid, &QTableWidget::cellChanged, this, &TLiqProperty::DenGridChanged);
  for (QTableWidget* g : {DenGrid, HeatGrid, DinViscGrid, ThermoCondGrid, BoilPoint, SolidPoint})
    connect(g, &QTableWidget::cellChanged, this, [this] {
      if (!filling_) FormEdited();
    });
  for (QLineEdit* e : {EditLiqNameRus, EditLiqNameEng}) connect(e, &QLineEdit::textEdited, this, [this] { FormEdited(); });
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3})
    connect(b, &QRadioButton::clicked, this, [this] { FormEdited(); });

  Open();
  ApplyLayout(kLiqOverTemp);
  formEdited_ = false;
  MarkSaved();
  // New liquids are entered over temperature or at one point; solutions already in the
  // catalogue are still shown and edited as solutions.
  RadioButton1->setEnabled(false);
  resize(1000, 720);
}

QTableWidget* TLiqProperty::NewGrid(const char* name) {
  auto* g = new QTableWidget(2, 2, this);
  g->setObjectName(QString::fromLatin1(name));
  g->horizontalHeader()->hide();
  g->verticalHeader()->hide();
  g->horizontalHeader()->setDefaultSectionSize(72);
  g->verticalHeader()->setDefaultSectionSize(22);
  return g;
}

QString TLiqProperty::fileName() const { return app_.path(QString::fromLatin1(kLiquidCatalogueFile)); }

void TLiqProperty::Open() {
  std::string error;
  const ReadStatus st = LoadLiquidCatalogue(fileName().toStdString(), liqArray, error);
  fileUsable_ = st != ReadStatus::Failed;
  fileError_ = QString::fromStdString(error);
  listEdited_ = false;
  if (!formEdited_) MarkSaved();
  filling_ = true;
  ComboBox1->clear();
  for (const liq& x : liqArray) ComboBox1->addItem(QString::fromStdString(x.Name));
  ComboBox1->setCurrentIndex(-1);
  filling_ = false;
  if (!fileUsable_)
    ShowMessage(this, fileError_ + QStringLiteral("\nКаталог жидкостей не прочитан; файл не будет перезаписан."),
                MsgKind::Error);
}

void TLiqProperty::showEvent(QShowEvent* event) {
  RowsColsEqual();
  QWidget::showEvent(event);
}

void TLiqProperty::SetCell(QTableWidget* grid, int row, int col, const QString& text, bool editable) {
  QTableWidgetItem* it = grid->item(row, col);
  if (!it) {
    it = new QTableWidgetItem();
    grid->setItem(row, col, it);
  }
  it->setText(text);
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  it->setFlags(f);
  it->setBackground(editable ? QBrush() : palette().button());
}

void TLiqProperty::ApplyLayout(int kind) {
  const bool solution = kind == kLiqSolution, single = kind == kLiqSinglePoint;
  RadioButton1->setChecked(solution);
  RadioButton2->setChecked(kind == kLiqOverTemp);
  RadioButton3->setChecked(single);
  AddRow->setEnabled(!single);
  DelRow->setEnabled(!single);
  Addcol->setEnabled(solution);
  DelCol->setEnabled(solution);
  fixedHeaderRow_ = !solution;

  const bool wasFilling = filling_;
  filling_ = true;
  DenGrid->setColumnCount(2);
  if (single) DenGrid->setRowCount(2);
  else
    DenGrid->setRowCount(std::max(DenGrid->rowCount(), 2));
  SetCell(DenGrid, 0, 0, kCornerProp, false);
  if (solution) SetCell(DenGrid, 0, 1, CellText(DenGrid, 0, 1));
  else
    SetCell(DenGrid, 0, 1, QStringLiteral("100"), false);
  for (int r = 1; r < DenGrid->rowCount(); ++r) {
    SetCell(DenGrid, r, 0, CellText(DenGrid, r, 0));
    SetCell(DenGrid, r, 1, CellText(DenGrid, r, 1));
  }
  filling_ = wasFilling;
  RowsColsEqual();
}

void TLiqProperty::RowsColsEqual() {
  const bool wasFilling = filling_;
  filling_ = true;
  const int rows = DenGrid->rowCount(), cols = DenGrid->columnCount();
  // Cells that appeared with a new row or column.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (!DenGrid->item(r, c)) SetCell(DenGrid, r, c, QString(), !(r == 0 && fixedHeaderRow_));
  SetCell(DenGrid, 0, 0, kCornerProp, false);

  for (QTableWidget* g : {HeatGrid, DinViscGrid, ThermoCondGrid}) {
    g->setRowCount(rows);
    g->setColumnCount(cols);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        if (r == 0 || c == 0) SetCell(g, r, c, CellText(DenGrid, r, c), false);
        else if (!g->item(r, c))
          SetCell(g, r, c, QString());
      }
    SetCell(g, 0, 0, kCornerProp, false);
  }
  for (QTableWidget* g : {BoilPoint, SolidPoint}) {
    g->setRowCount(2);
    g->setColumnCount(cols);
    SetCell(g, 0, 0, kCornerPoint, false);
    SetCell(g, 1, 0, g == BoilPoint ? QStringLiteral("Tmax") : QStringLiteral("Tmin"), false);
    for (int c = 1; c < cols; ++c) {
      SetCell(g, 0, c, CellText(DenGrid, 0, c), false);
      if (!g->item(1, c)) SetCell(g, 1, c, QString());
    }
  }
  filling_ = wasFilling;
}

void TLiqProperty::DenGridChanged(int row, int col) {
  if (filling_ || (row != 0 && col != 0)) return;
  RowsColsEqual();
}

void TLiqProperty::FillGrid(QTableWidget* grid, const massvv& table) {
  for (int r = 1; r < grid->rowCount(); ++r)
    for (int c = 1; c < grid->columnCount(); ++c) SetCell(grid, r, c, Num(table[std::size_t(r - 1)][std::size_t(c - 1)]));
}

void TLiqProperty::ShowLiquid(int index) {
  if (index < 0 || index >= int(liqArray.size())) return;
  Working = liqArray[std::size_t(index)];
  const liq& x = Working;
  filling_ = true;
  EditLiqNameRus->setText(QString::fromStdString(x.Name));
  EditLiqNameEng->setText(QString::fromStdString(x.NameEng));
  EditId->setText(QString::number(x.id));
  ApplyLayout(x.atribute == kLiqSolution || x.atribute == kLiqOverTemp ? x.atribute : kLiqSinglePoint);
  filling_ = true;
  const int tc = std::clamp(x.TCount, 1, kMaxPoints), pc = std::clamp(x.PCount, 1, kMaxPoints);
  DenGrid->setRowCount(tc + 1);
  DenGrid->setColumnCount(pc + 1);
  for (int c = 1; c <= pc; ++c) SetCell(DenGrid, 0, c, Num(x.Percentage[std::size_t(c - 1)]), !fixedHeaderRow_);
  for (int r = 1; r <= tc; ++r) SetCell(DenGrid, r, 0, Num(x.Temperature[std::size_t(r - 1)]));
  RowsColsEqual();
  filling_ = true;
  FillGrid(DenGrid, x.Density);
  FillGrid(HeatGrid, x.SpHeat);
  FillGrid(DinViscGrid, x.Dinvisc);
  FillGrid(ThermoCondGrid, x.Thermocond);
  for (int c = 1; c <= pc; ++c) {
    SetCell(BoilPoint, 1, c, Num(x.BoilPoint[std::size_t(c - 1)]));
    SetCell(SolidPoint, 1, c, Num(x.SolidPoint[std::size_t(c - 1)]));
  }
  filling_ = false;
  // The form now shows the catalogue's liquid.
  formEdited_ = false;
  if (!listEdited_) MarkSaved();
}

void TLiqProperty::ClearForm() {
  filling_ = true;
  ComboBox1->setCurrentIndex(-1);
  EditLiqNameRus->clear();
  EditLiqNameEng->clear();
  EditId->clear();
  Working = *std::make_unique<liq>();
  for (QTableWidget* g : {DenGrid, HeatGrid, DinViscGrid, ThermoCondGrid, BoilPoint, SolidPoint}) g->clearContents();
  DenGrid->setRowCount(2);
  DenGrid->setColumnCount(2);
  filling_ = false;
  ApplyLayout(kLiqOverTemp);
  formEdited_ = false;
  if (!listEdited_) MarkSaved();
}

void TLiqProperty::FormEdited() {
  formEdited_ = true;
  MarkEdited();
}

void TLiqProperty::ListEdited() {
  listEdited_ = true;
  MarkEdited();
}

void TLiqProperty::ComboBox1Change() { ShowLiquid(ComboBox1->currentIndex()); }

void TLiqProperty::AddRowClick() {
  if (DenGrid->rowCount() - 1 >= kMaxPoints) {
    ShowMessage(this, QStringLiteral("В таблице может быть не больше %1 температур (строк).").arg(kMaxPoints));
    return;
  }
  DenGrid->setRowCount(DenGrid->rowCount() + 1);
  RowsColsEqual();
  FormEdited();
}

void TLiqProperty::DelRowClick() {
  if (DenGrid->rowCount() <= 2) return;
  DenGrid->setRowCount(DenGrid->rowCount() - 1);
  RowsColsEqual();
  FormEdited();
}

void TLiqProperty::AddcolClick() {
  if (DenGrid->columnCount() - 1 >= kMaxPoints) {
    ShowMessage(this, QStringLiteral("В таблице может быть не больше %1 концентраций (колонок).").arg(kMaxPoints));
    return;
  }
  DenGrid->setColumnCount(DenGrid->columnCount() + 1);
  RowsColsEqual();
  FormEdited();
}

void TLiqProperty::DelColClick() {
  if (DenGrid->columnCount() <= 2) return;
  DenGrid->setColumnCount(DenGrid->columnCount() - 1);
  RowsColsEqual();
  FormEdited();
}

bool TLiqProperty::WriteRecord(liq& out) {
  RowsColsEqual();
  QStringList problems;
  const std::string name = StoredName(EditLiqNameRus->text());
  if (QString::fromStdString(name).trimmed().isEmpty()) problems << QStringLiteral("Укажите название жидкости.");

  const int rows = DenGrid->rowCount(), cols = DenGrid->columnCount();
  mass percentage{}, temperature{};
  for (int c = 1; c < cols; ++c) {
    double p = 0;
    const QString text = CellText(DenGrid, 0, c);
    if (!ParseCell(text, p) || p < 0 || p > 100)
      problems << QStringLiteral("Концентрация в колонке %1 (\"%2\") должна быть числом от 0 до 100 %.").arg(c).arg(text);
    else if (c > 1 && !(p > percentage[std::size_t(c - 2)]))
      problems << QStringLiteral("Концентрации должны возрастать слева направо (колонка %1).").arg(c);
    percentage[std::size_t(c - 1)] = p;
  }
  for (int r = 1; r < rows; ++r) {
    double t = 0;
    const QString text = CellText(DenGrid, r, 0);
    if (!ParseCell(text, t))
      problems << QStringLiteral("Температура в строке %1 (\"%2\") — не число.").arg(r).arg(text);
    else if (r > 1 && !(t > temperature[std::size_t(r - 2)]))
      problems << QStringLiteral("Температуры должны возрастать сверху вниз (строка %1).").arg(r);
    temperature[std::size_t(r - 1)] = t;
  }
  // The property engine finds the end of the temperature axis at two successive (near) zeros,
  // so a table cannot end at 0 °C.
  if (rows > 2 && TableAxisCount(temperature) != rows - 1)
    problems << QStringLiteral("Последняя температура таблицы не может быть 0 °C.");
  if (!problems.isEmpty()) {
    ShowMessage(this, problems.join(QLatin1Char('\n')));
    return false;
  }

  // The shown record keeps its identifier and spare fields; its tables and vectors are built
  // afresh, so nothing of a larger earlier table survives beyond the new counts. (A record is
  // 331 536 bytes: it is filled in place rather than built on the stack.)
  out = Working;
  out.Name = name;
  out.NameEng = StoredName(EditLiqNameEng->text());
  out.Density = out.SpHeat = out.Thermocond = out.Dinvisc = massvv{};
  out.Percentage = percentage;
  out.Temperature = temperature;
  out.BoilPoint = out.SolidPoint = mass{};
  auto read = [&](QTableWidget* g, massvv& table) {
    for (int r = 1; r < rows; ++r)
      for (int c = 1; c < cols; ++c) {
        double v = 0;
        if (!ParseCell(CellText(g, r, c), v)) v = 0;  // not a number: a missing value
        table[std::size_t(r - 1)][std::size_t(c - 1)] = v;
      }
  };
  read(DenGrid, out.Density);
  read(HeatGrid, out.SpHeat);
  read(DinViscGrid, out.Dinvisc);
  read(ThermoCondGrid, out.Thermocond);
  for (int c = 1; c < cols; ++c) {
    double v = 0;
    out.BoilPoint[std::size_t(c - 1)] = ParseCell(CellText(BoilPoint, 1, c), v) ? v : 0;
    v = 0;
    out.SolidPoint[std::size_t(c - 1)] = ParseCell(CellText(SolidPoint, 1, c), v) ? v : 0;
  }
  out.PCount = cols - 1;
  out.TCount = rows - 1;
  // The kind follows the shape of the table, not the radio buttons.
  out.atribute = kLiqSolution;
  if (cols <= 2) out.atribute = rows > 2 ? kLiqOverTemp : kLiqSinglePoint;
  return true;
}

bool TLiqProperty::SaveFile() {
  std::string error;
  if (!SaveLiquidCatalogue(fileName().toStdString(), liqArray, error)) {
    ShowMessage(this, QString::fromStdString(error), MsgKind::Error);
    return false;
  }
  listEdited_ = false;
  if (!formEdited_) MarkSaved();
  return true;
}

void TLiqProperty::SaveButtonClick() { StoreShown(); }

bool TLiqProperty::StoreShown() {
  if (!fileUsable_) {
    ShowMessage(this, fileError_ + QStringLiteral("\nФайл не прочитан, поэтому сохранение отменено: он не будет перезаписан."),
                MsgKind::Error);
    return false;
  }
  auto x = std::make_unique<liq>();
  if (!WriteRecord(*x)) return false;
  Working = *x;
  const std::string key = Utf8ToCp1251(x->Name);
  auto same = std::find_if(liqArray.begin(), liqArray.end(),
                           [&](const liq& y) { return Utf8ToCp1251(y.Name) == key; });
  int index;
  if (same != liqArray.end()) {
    x->id = same->id;
    *same = std::move(*x);
    index = int(same - liqArray.begin());
  } else {
    int32_t top = 0;
    for (const liq& y : liqArray) top = std::max(top, y.id);
    x->id = top + 1;
    liqArray.push_back(std::move(*x));
    index = int(liqArray.size()) - 1;
    filling_ = true;
    ComboBox1->addItem(QString::fromStdString(liqArray.back().Name));
    filling_ = false;
  }
  Working.id = liqArray[std::size_t(index)].id;
  EditId->setText(QString::number(Working.id));
  filling_ = true;
  ComboBox1->setCurrentIndex(index);
  filling_ = false;
  // The form is in the catalogue now; the catalogue still has to reach the file.
  formEdited_ = false;
  listEdited_ = true;
  return SaveFile();
}

void TLiqProperty::closeEvent(QCloseEvent* event) {
  if (!ConfirmClose(this)) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

QString TLiqProperty::UnsavedQuestion() const { return QStringLiteral("Сохранить изменения в каталоге жидкостей?"); }

bool TLiqProperty::SaveEdits() {
  if (formEdited_) return StoreShown();
  if (!fileUsable_) {
    ShowMessage(this, fileError_ + QStringLiteral("\nФайл не прочитан, поэтому сохранение отменено: он не будет перезаписан."),
                MsgKind::Error);
    return false;
  }
  return SaveFile();
}

void TLiqProperty::DiscardEdits() {
  // The catalogue as the file holds it, showing the liquid that was shown, if it is there.
  const QString shown = ComboBox1->currentText();
  formEdited_ = false;
  Open();
  const int i = shown.isEmpty() ? -1 : ComboBox1->findText(shown);
  if (i < 0) {
    ClearForm();
    return;
  }
  filling_ = true;
  ComboBox1->setCurrentIndex(i);
  filling_ = false;
  ShowLiquid(i);
}

void TLiqProperty::DelButtonClick() {
  const int i = ComboBox1->currentIndex();
  if (i < 0 || i >= int(liqArray.size())) return;
  liqArray.erase(liqArray.begin() + i);
  filling_ = true;
  ComboBox1->removeItem(i);
  ComboBox1->setCurrentIndex(-1);
  filling_ = false;
  ListEdited();
}

void TLiqProperty::ButtonReformatLiqClick() {
  if (!fileUsable_) {
    ShowMessage(this, fileError_ + QStringLiteral("\nФайл не прочитан, поэтому переформат отменен: он не будет перезаписан."),
                MsgKind::Error);
    return;
  }
  std::vector<liq> fresh(liqArray.size());
  for (std::size_t i = 0; i < liqArray.size(); ++i) {
    const liq& old = liqArray[i];
    liq& x = fresh[i];
    x.id = int32_t(i);
    x.Name = old.Name;
    x.NameEng = "Liquid_" + std::to_string(i);
    x.Density = old.Density;
    x.SpHeat = old.SpHeat;
    x.Thermocond = old.Thermocond;
    x.Dinvisc = old.Dinvisc;
    x.Percentage = old.Percentage;
    x.Temperature = old.Temperature;
    x.BoilPoint = old.BoilPoint;
    x.SolidPoint = old.SolidPoint;
    x.PCount = old.PCount;
    x.TCount = old.TCount;
    x.atribute = old.atribute;
  }
  liqArray = std::move(fresh);
  ListEdited();
  SaveFile();
  const int i = ComboBox1->currentIndex();
  if (i >= 0 && i < int(liqArray.size())) {
    Working.id = liqArray[std::size_t(i)].id;
    Working.NameEng = liqArray[std::size_t(i)].NameEng;
    EditId->setText(QString::number(Working.id));
    EditLiqNameEng->setText(QString::fromStdString(Working.NameEng));
  }
}

namespace {
const bool reg =
    RegisterSingleWindow(QStringLiteral("liquids"), [](AppContext& app) -> QWidget* { return new TLiqProperty(app); });
}  // namespace

}  // namespace coolsel::gui
