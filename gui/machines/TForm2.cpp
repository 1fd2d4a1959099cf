// The unit list editor: a unit list file edited as a grid.
#include "gui/machines/TForm2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>

#include "gui/shell/Dialogs.h"
#include "gui/machines/TForm4.h"
#include "gui/machines/TForm5.h"
#include "shell/DataSources.h"

namespace coolsel::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The buttons of a group, in order, with their ids 0, 1, ...; the first is checked.
QButtonGroup* RadioGroup(QWidget* parent, QVBoxLayout* into, const QString& title, const QStringList& items) {
  auto* box = new QGroupBox(title, parent);
  auto* col = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], box);
    group->addButton(b, i);
    col->addWidget(b);
  }
  group->button(0)->setChecked(true);
  into->addWidget(box);
  return group;
}

const MachineRef kRefs[] = {MachineRef::R404A, MachineRef::R22, MachineRef::R407C, MachineRef::R134a, MachineRef::R410A};
// "Copeland", "Bock", "bitzer", the caption-less button (no maker part, as Copeland), "dwmcop".
const int kMakers[] = {kScroll, kBock, kBitzer, kScroll, kStream};

}  // namespace

TForm2::TForm2(AppContext& app, QWidget* parent) : QWidget(parent), app_(app) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Редактор списка агрегатов"));

  auto* choices = new QVBoxLayout;
  RadioGroupLevel = RadioGroup(this, choices, QStringLiteral("тип агрегата"),
                               {QStringLiteral("Низкотемпературный"), QStringLiteral("Среднетемпературный"),
                                QStringLiteral("Высокотемпературный")});
  RadioGroupRef = RadioGroup(this, choices, QStringLiteral("Хладагент"),
                             {QStringLiteral("R404a/R507"), QStringLiteral("R22"), QStringLiteral("R407C"),
                              QStringLiteral("R134a"), QStringLiteral("R410a")});
  RadioGroupMaker = RadioGroup(this, choices, QStringLiteral("Марка компрессора"),
                               {QStringLiteral("Copeland"), QStringLiteral("Bock"), QStringLiteral("bitzer"), QString(),
                                QStringLiteral("dwmcop")});
  RadioGroupKind = RadioGroup(this, choices, QStringLiteral("Вид машины"),
                              {QStringLiteral("Компрессорно конденсаторные"), QStringLiteral("компрессорно ресиверные"),
                               QStringLiteral("Водоохлаждающие"), QStringLiteral("Многокомпрессорные")});
  ComboBoxChiller = new QComboBox(this);
  ComboBoxChiller->setObjectName(QStringLiteral("ComboBoxChiller"));
  for (const ChillerType& t : ChillerTypes()) ComboBoxChiller->addItem(QString::fromUtf8(t.item));
  choices->addWidget(ComboBoxChiller);
  choices->addStretch(1);
  for (QButtonGroup* g : {RadioGroupLevel, RadioGroupRef, RadioGroupMaker, RadioGroupKind})
    connect(g, &QButtonGroup::idClicked, this, [this] { ChoiceChanged(); });
  connect(ComboBoxChiller, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });

  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    return b;
  };
  ButtonLoad = button(QStringLiteral("Загрузить"), "ButtonLoad");
  ButtonSave = button(QStringLiteral("Записать"), "ButtonSave");
  ButtonAdd = button(QStringLiteral("Добавить"), "ButtonAdd");
  ButtonChange = button(QStringLiteral("Изм. Компр и Конд."), "ButtonChange");
  ButtonDelete = button(QStringLiteral("Удалить строку"), "ButtonDelete");
  ButtonPrices = button(QStringLiteral("Заполнить цены"), "ButtonPrices");
  ButtonClose = button(QStringLiteral("Закрыть"), "ButtonClose");
  CheckBoxPrices = new QCheckBox(QStringLiteral("Заполнить цены"), this);
  CheckBoxPrices->setObjectName(QStringLiteral("CheckBoxPrices"));
  CheckBoxLock = new QCheckBox(QStringLiteral("Закрепить 1 столбец"), this);
  CheckBoxLock->setObjectName(QStringLiteral("CheckBoxLock"));
  connect(ButtonLoad, &QPushButton::clicked, this, &TForm2::ButtonLoadClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TForm2::ButtonSaveClick);
  connect(ButtonAdd, &QPushButton::clicked, this, &TForm2::ButtonAddClick);
  connect(ButtonChange, &QPushButton::clicked, this, &TForm2::ButtonChangeClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TForm2::ButtonDeleteClick);
  connect(ButtonPrices, &QPushButton::clicked, this, &TForm2::ButtonPricesClick);
  connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
  connect(CheckBoxLock, &QCheckBox::toggled, this, [this] { ApplyLock(); });

  EditFileName = new QLineEdit(this);
  EditFileName->setObjectName(QStringLiteral("EditFileName"));
  EditFileName->setReadOnly(true);

  StringGrid1 = new QTableWidget(0, kEditorColumns, this);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->setColumnWidth(0, 220);
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) { CellEdited(r, c); });
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { StringGrid1DblClick(r, c); });
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int r) { editor_.currentRow = std::max(r, 0) + 1; });

  auto* buttons = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonLoad, ButtonSave, ButtonAdd, ButtonChange, ButtonDelete,
                                                    CheckBoxPrices, ButtonPrices, CheckBoxLock})
    buttons->addWidget(w);
  buttons->addStretch(1);
  buttons->addWidget(ButtonClose);
  auto* right = new QVBoxLayout;
  right->addLayout(buttons);
  right->addWidget(EditFileName);
  right->addWidget(StringGrid1, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(right, 1);
  resize(1200, 650);

  ChoiceChanged();
  Fill();
  saved_ = editor_;
}

TForm2::~TForm2() = default;

void TForm2::SetUnitselMode(bool on) {
  unitsel_ = on;
  CheckBoxLock->setText(on ? QStringLiteral("Закрепить 1 строку") : QStringLiteral("Закрепить 1 столбец"));
  ButtonChange->setVisible(!on);
}

QString TForm2::MachineFolder() const {
  return unitsel_ ? app_.path(QString()) + QLatin1Char('/') : app_.path(QString::fromLatin1(kMachineFolder));
}

TDataModuleMachine1& TForm2::TechData() {
  if (!techData_) {
    const char* server = std::getenv(kDatabaseVariable);
    techData_ = std::make_unique<TDataModuleMachine1>(app_.dataRoot.toStdString(), server ? server : "");
  }
  return *techData_;
}

void TForm2::ChoiceChanged() {
  UnitListChoice& c = editor_.choice;
  c.level = RadioGroupLevel->checkedId() + 1;
  c.ref = kRefs[std::max(RadioGroupRef->checkedId(), 0)];
  c.maker = kMakers[std::max(RadioGroupMaker->checkedId(), 0)];
  static const UnitKind kinds[] = {UnitKind::Out, UnitKind::Agr, UnitKind::Out, UnitKind::Mka};
  const int kind = RadioGroupKind->checkedId();
  c.kind = kind == 2 ? ChillerTypes()[std::size_t(std::max(ComboBoxChiller->currentIndex(), 0))].kind
                     : kinds[std::max(kind, 0)];
  ComboBoxChiller->setEnabled(kind == 2);
  EditFileName->setText(Q(editor_.FileName()));
  TechData().SwitchTable(KindTable(c.kind));
}

void TForm2::Fill() {
  filling_ = true;
  QStringList headers;
  for (int c = 0; c < kEditorColumns; ++c) headers << Q(editor_.rows[0][std::size_t(c)]);
  StringGrid1->setHorizontalHeaderLabels(headers);
  StringGrid1->setRowCount(editor_.RowCount() - 1);
  for (int r = 1; r < editor_.RowCount(); ++r)
    for (int c = 0; c < kEditorColumns; ++c)
      StringGrid1->setItem(r - 1, c, new QTableWidgetItem(Q(editor_.rows[std::size_t(r)][std::size_t(c)])));
  filling_ = false;
  ApplyLock();
}

void TForm2::ApplyLock() {
  // A fixed first column: the names stand in the row headers, which stay in view when the grid
  // scrolls sideways; the column itself is hidden meanwhile.
  const bool locked = CheckBoxLock->isChecked();
  StringGrid1->setColumnHidden(0, locked);
  QStringList labels;
  for (int r = 1; r < editor_.RowCount(); ++r)
    labels << (locked ? Q(editor_.rows[std::size_t(r)][0]) : QString::number(r));
  StringGrid1->setVerticalHeaderLabels(labels);
}

void TForm2::CellEdited(int row, int col) {
  if (filling_ || row + 1 >= editor_.RowCount()) return;
  editor_.rows[std::size_t(row + 1)][std::size_t(col)] = StringGrid1->item(row, col)->text().toStdString();
  MarkEdited();
  // Typing into the empty last row makes it a unit row; the grid keeps an empty row after it.
  if (row + 2 == editor_.RowCount() && !editor_.rows.back()[0].empty()) {
    editor_.rows.emplace_back();
    filling_ = true;
    StringGrid1->insertRow(row + 1);
    for (int c = 0; c < kEditorColumns; ++c) StringGrid1->setItem(row + 1, c, new QTableWidgetItem);
    filling_ = false;
  }
  if (col == 0) ApplyLock();
}

void TForm2::ButtonLoadClick() {
  std::string error;
  const ReadStatus st = editor_.Load(MachineFolder().toStdString(), error);
  if (st == ReadStatus::Failed) ShowMessage(this, Q(error), MsgKind::Error);
  // A missing list leaves the grid, and its edits, as they were.
  if (st == ReadStatus::Ok) {
    saved_ = editor_;
    MarkSaved();
  }
  Fill();
}

void TForm2::ButtonSaveClick() { Save(); }

bool TForm2::Save() {
  std::string error;
  if (!editor_.Save(MachineFolder().toStdString(), error)) {
    ShowMessage(this, Q(error), MsgKind::Error);
    return false;
  }
  saved_ = editor_;
  MarkSaved();
  return true;
}

void TForm2::closeEvent(QCloseEvent* e) {
  if (!ConfirmClose(this)) {
    e->ignore();
    return;
  }
  QWidget::closeEvent(e);
}

QString TForm2::UnsavedQuestion() const {
  return QStringLiteral("Сохранить изменения в списке агрегатов \"%1\"?").arg(Q(editor_.FileName()));
}

bool TForm2::SaveEdits() { return Save(); }

void TForm2::DiscardEdits() {
  // The rows go back; the choice stays what the radio groups show.
  const UnitListChoice choice = editor_.choice;
  editor_ = saved_;
  editor_.choice = choice;
  Fill();
}

bool TForm2::ComposeFromCalculator(bool add) {
  if (!calculator_) {
    ShowMessage(this, QStringLiteral("Откройте окно агрегатов: строка составляется по его калькулятору"));
    return false;
  }
  std::string error;
  const CalculatorChoice c = calculator_();
  const bool ok = add ? editor_.Add(c, error) : editor_.Compose(c, error);
  if (ok) MarkEdited();
  else
    ShowMessage(this, Q(error));
  Fill();
  StringGrid1->setCurrentCell(editor_.currentRow - 1, StringGrid1->currentColumn() < 0 ? 0 : StringGrid1->currentColumn());
  return ok;
}

void TForm2::ButtonAddClick() { ComposeFromCalculator(true); }
void TForm2::ButtonChangeClick() { ComposeFromCalculator(false); }

void TForm2::ButtonDeleteClick() {
  editor_.currentRow = StringGrid1->currentRow() + 1;
  const int before = editor_.RowCount();
  editor_.DeleteCurrentRow();
  if (editor_.RowCount() != before) MarkEdited();
  const int keep = editor_.currentRow;
  Fill();
  StringGrid1->setCurrentCell(keep - 1, std::max(StringGrid1->currentColumn(), 0));
}

void TForm2::ButtonPricesClick() {
  if (!CheckBoxPrices->isChecked()) return;
  std::string error;
  const ReadStatus st = editor_.FillPrices(MachineFolder().toStdString(), error);
  if (st == ReadStatus::Failed) ShowMessage(this, Q(error), MsgKind::Error);
  if (st == ReadStatus::Ok) MarkEdited();
  Fill();
}

void TForm2::StringGrid1DblClick(int row, int col) {
  const int r = row + 1;
  if (r < 1 || r >= editor_.RowCount()) return;
  if (col == 0) {
    editor_.insertionRow = r;
    return;
  }
  if (col == 7 || col == 8 || col == 11 || col == 23) {
    TForm4 picker(MachineFolder(), this);
    picker.Start(col);
    if (picker.exec() == QDialog::Accepted && !picker.chosen().isEmpty())
      StringGrid1->item(row, col)->setText(picker.chosen());
    return;
  }
  if (col == 9) {
    TForm5 techData(TechData(), KindTable(editor_.choice.kind), MachineFolder(), editor_.rows[std::size_t(r)], this);
    if (techData.exec() == QDialog::Accepted) StringGrid1->item(row, 9)->setText(Q(techData.reference()));
  }
}

static const bool registered = RegisterSingleWindow(QStringLiteral("unitlisteditor"), [](AppContext& app) -> QWidget* {
  return new TForm2(app);
});

}  // namespace coolsel::gui
