// The coil list editor window: a family's design list opened, edited as a grid and saved.
#include "gui/modules/CoilListEditorWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/shell/Dialogs.h"
#include "gui/modules/SelectionWindowBase.h"
#include "gui/modules/TOKRightDlgAddCol.h"

namespace coolsel::gui {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

CoilListEditorWindow::CoilListEditorWindow(AppContext& app, EditorFamily family, QWidget* parent)
    : QMainWindow(parent), app_(app), editor_(CoilListEditor::Create(family, SelectionWindowBase::DecimalSep())) {
  const EditorFamilyInfo& info = editor_->Info();
  setObjectName(Q(info.windowClass));
  setWindowTitle(Q(info.caption));
  const bool dc = family == EditorFamily::DC;

  // The dry-cooler editor names its menu items by role, the others by number.
  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  NOpen = file->addAction(QStringLiteral("Открыть"), this, [this] { NOpenClick(); });
  NSave = file->addAction(QStringLiteral("Сохранить"), this, [this] { NSaveClick(); });
  NSaveAs = file->addAction(QStringLiteral("Сохранить как..."), this, [this] { NSaveAsClick(); });
  NOpen->setObjectName(dc ? QStringLiteral("NOpen") : QStringLiteral("N2"));
  NSave->setObjectName(dc ? QStringLiteral("NSave") : QStringLiteral("N3"));
  NSaveAs->setObjectName(dc ? QStringLiteral("NSaveAs") : QStringLiteral("N4"));

  auto* central = new QWidget(this);
  auto* buttons = new QHBoxLayout;
  if (info.hasSort) {
    ButtonSort = new QPushButton(QStringLiteral("Сорт. по им."), central);
    ButtonSort->setObjectName(dc                           ? QStringLiteral("Button1")
                              : family == EditorFamily::CN ? QStringLiteral("ButtonSortName")
                                                           : QStringLiteral("ButtonSortByName"));
    connect(ButtonSort, &QPushButton::clicked, this, [this] { SortClick(); });
    buttons->addWidget(ButtonSort);
  }
  ButtonDeleteRow = new QPushButton(QStringLiteral("Удалить строку"), central);
  ButtonDeleteRow->setObjectName(dc ? QStringLiteral("ButtonDeleteRow") : QStringLiteral("Button1"));
  connect(ButtonDeleteRow, &QPushButton::clicked, this, [this] { DeleteRowClick(); });
  buttons->addWidget(ButtonDeleteRow);
  if (dc) {
    ButtonAddColumn = new QPushButton(QStringLiteral("Добавить колонку"), central);
    ButtonAddColumn->setObjectName(QStringLiteral("ButtonAddColumn"));
    connect(ButtonAddColumn, &QPushButton::clicked, this, [this] { ButtonAddColumnClick(); });
    buttons->addWidget(ButtonAddColumn);
  }
  EditPriceCoef = new QLineEdit(QStringLiteral("1"), central);
  EditPriceCoef->setObjectName(QStringLiteral("EditPriceCoef"));
  EditPriceCoef->setMaximumWidth(80);
  ButtonEditPrice = new QPushButton(Q(info.priceButton), central);
  ButtonEditPrice->setObjectName(QStringLiteral("ButtonEditPrice"));
  connect(ButtonEditPrice, &QPushButton::clicked, this, [this] { ButtonEditPriceClick(); });
  buttons->addWidget(EditPriceCoef);
  buttons->addWidget(ButtonEditPrice);
  CheckBoxLock = new QCheckBox(QStringLiteral("Закрепить первый столбец"), central);
  CheckBoxLock->setObjectName(QStringLiteral("CheckBoxLock"));
  CheckBoxLock->setChecked(true);
  connect(CheckBoxLock, &QCheckBox::toggled, this, [this] { CheckBoxLockClick(); });
  buttons->addWidget(CheckBoxLock);
  buttons->addStretch(1);

  StringGrid1 = new QTableWidget(0, info.gridColumns, central);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  StringGrid1->setTabKeyNavigation(true);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  for (int c = 0; c < info.gridColumns; ++c)
    StringGrid1->setColumnWidth(c, c < int(editor_->Columns().size()) ? editor_->Columns()[c].width : 64);
  connect(StringGrid1, &QTableWidget::cellChanged, this, [this](int r, int c) { CellEdited(r, c); });
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) { StringGrid1DblClick(r, c); });

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(buttons);
  layout->addWidget(StringGrid1, 1);
  setCentralWidget(central);
  resize(1100, 600);

  askOpenFile = [this](const QString& dir, const QString& filter) {
    return AskOpenFileName(this, dir, filter);
  };
  askSaveFile = [this](const QString& dir, const QString& filter, const QString& suffix) {
    return AskSaveFileName(this, dir, filter, suffix);
  };
  askDrawing = [this](const QString& dir) { return AskOpenFileName(this, dir); };
  Fill();
}

CoilListEditorWindow::~CoilListEditorWindow() = default;

void CoilListEditorWindow::showEvent(QShowEvent* e) {
  // The headers are written on showing; the rows stay as they were left.
  QStringList headers;
  for (const EditorColumn& c : editor_->Columns()) headers << Q(c.header);
  while (headers.size() < StringGrid1->columnCount()) headers << QString();
  StringGrid1->setHorizontalHeaderLabels(headers);
  QMainWindow::showEvent(e);
}

QString CoilListEditorWindow::ListDir() const { return app_.path(Q(editor_->Info().listFolder)); }

QString CoilListEditorWindow::Filter() const {
  const QString ext = Q(editor_->Info().extension);
  return ext + QStringLiteral(" (*.") + ext + QStringLiteral(")");
}

void CoilListEditorWindow::Fill() {
  filling_ = true;
  const auto& grid = editor_->Grid();
  const int used = int(editor_->Columns().size());
  StringGrid1->setRowCount(int(grid.size()));
  for (int r = 0; r < int(grid.size()); ++r)
    for (int c = 0; c < StringGrid1->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(c < used ? Q(grid[r][c]) : QString());
      // The grid's columns past the editor's show nothing and store nothing.
      if (c >= used) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      StringGrid1->setItem(r, c, item);
    }
  filling_ = false;
  ApplyLock();
}

void CoilListEditorWindow::CellEdited(int row, int col) {
  if (filling_) return;
  editor_->SetCell(row, col, StringGrid1->item(row, col)->text().toStdString());
  MarkEdited();
  if (col == 0) ApplyLock();
}

void CoilListEditorWindow::ApplyLock() {
  // A locked first column: the names stand in the row headers, which stay in view when the grid
  // scrolls sideways and cannot be edited; the column itself is hidden meanwhile.
  const bool locked = CheckBoxLock->isChecked();
  StringGrid1->setColumnHidden(0, locked);
  QStringList rows;
  for (int r = 0; r < StringGrid1->rowCount(); ++r)
    rows << (locked ? Q(editor_->Cell(r, 0)) : QString::number(r + 1));
  StringGrid1->setVerticalHeaderLabels(rows);
}

void CoilListEditorWindow::NOpenClick() {
  const QString path = askOpenFile(ListDir(), Filter());
  if (path.isEmpty()) return;
  std::string error;
  if (editor_->Open(path.toStdString(), error) == ReadStatus::Failed) ShowMessage(this, Q(error), MsgKind::Error);
  else
    MarkSaved();
  Fill();
}

void CoilListEditorWindow::NSaveClick() { SaveList(); }

void CoilListEditorWindow::NSaveAsClick() { SaveListAs(); }

bool CoilListEditorWindow::SaveList() {
  if (editor_->FileName().empty()) return SaveListAs();
  return SaveTo(Q(editor_->FileName()));
}

bool CoilListEditorWindow::SaveListAs() {
  const QString path = askSaveFile(ListDir(), Filter(), Q(editor_->Info().extension));
  return !path.isEmpty() && SaveTo(path);
}

bool CoilListEditorWindow::SaveTo(const QString& path) {
  std::string error;
  if (!editor_->Save(path.toStdString(), error)) {
    ShowMessage(this, Q(error), MsgKind::Error);
    return false;
  }
  MarkSaved();
  return true;
}

void CoilListEditorWindow::closeEvent(QCloseEvent* e) {
  if (!ConfirmClose(this)) {
    e->ignore();
    return;
  }
  QMainWindow::closeEvent(e);
}

QString CoilListEditorWindow::UnsavedQuestion() const {
  const QString file = QFileInfo(Q(editor_->FileName())).fileName();
  return file.isEmpty() ? QStringLiteral("Сохранить изменения в списке?")
                        : QStringLiteral("Сохранить изменения в списке \"%1\"?").arg(file);
}

bool CoilListEditorWindow::SaveEdits() { return SaveList(); }

void CoilListEditorWindow::DiscardEdits() {
  // Back to the list as its file holds it; a list that never had a file starts empty again.
  const std::string file = editor_->FileName();
  std::string error;
  if (file.empty() || editor_->Open(file, error) == ReadStatus::Failed) {
    editor_ = CoilListEditor::Create(editor_->Info().family, editor_->Separator());
    editor_->SetFileName(file);
  }
  Fill();
}

void CoilListEditorWindow::SortClick() {
  editor_->SortByName();
  MarkEdited();
  Fill();
}

void CoilListEditorWindow::DeleteRowClick() {
  if (!editor_->DeleteRow(StringGrid1->currentRow() + 1)) return;
  MarkEdited();
  Fill();
}

void CoilListEditorWindow::ButtonAddColumnClick() {
  if (!addColumn_) {
    addColumn_ = new TOKRightDlgAddCol(this);
    addColumn_->setAttribute(Qt::WA_DeleteOnClose);
  }
  addColumn_->show();
  addColumn_->raise();
}

void CoilListEditorWindow::ButtonEditPriceClick() {
  std::string error;
  if (!editor_->MultiplyPrices(EditPriceCoef->text().toStdString(), error)) {
    ShowMessage(this, Q(error), MsgKind::Error);
    return;
  }
  if (editor_->RowCount() > 0) MarkEdited();
  Fill();
}

void CoilListEditorWindow::CheckBoxLockClick() { ApplyLock(); }

void CoilListEditorWindow::StringGrid1DblClick(int row, int col) {
  if (row < 0 || col != editor_->Info().drawingColumn) return;
  const QString chosen = askDrawing(app_.path(Q(editor_->Info().familyFolder) + QStringLiteral("/Drawings")));
  if (chosen.isEmpty()) return;
  if (!editor_->SetDrawing(row + 1, chosen.toStdString())) return;
  MarkEdited();
  Fill();
}

}  // namespace coolsel::gui
