// The catalogue condenser window: condensers chosen from catalogue ratings.
#include "gui/engines/TFormCondense.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPdfView>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "gui/printing/SheetPainter.h"
#include "gui/shell/TFormInfo.h"

namespace coolsel::gui {

namespace {

QStringList Items(const auto& texts) {
  QStringList out;
  for (const auto& t : texts) out << QString::fromStdString(std::string(t));
  return out;
}

}  // namespace

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent), Min(minimum), Max(maximum), Increment(increment), buddy_(buddy) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  ButtonUp = new QToolButton(this);
  ButtonDown = new QToolButton(this);
  for (auto [button, direction] : {std::pair{ButtonUp, 1}, std::pair{ButtonDown, -1}}) {
    button->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
    button->setAutoRepeat(true);
    button->setFixedSize(18, 11);
    connect(button, &QToolButton::clicked, this, [this, direction = direction] { Step(direction); });
    column->addWidget(button);
  }
  buddy->installEventFilter(this);
}

void UpDown::Step(int direction) {
  const long long now = std::llround(SelectionWindowBase::Num(buddy_->text()));
  const long long next = std::clamp<long long>(now + static_cast<long long>(direction) * Increment, Min, Max);
  buddy_->setText(QString::number(next));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TFormCondense::TFormCondense(AppContext& app, QWidget* parent) : SelectionWindowBase(app, parent) {
  setWindowTitle(QStringLiteral("Подбор конденсаторов производства ООО\"Кельвора\""));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorForm);
  setPalette(pal);

  auto* tab = new QWidget(this);
  PageControl->addTab(tab, QStringLiteral("Подбор конденсатора"));
  PageControl->addTab(TabTech, QStringLiteral("Технические характеристики"));
  PageControl->addTab(TabDrawing, QStringLiteral("Чертеж"));

  Duty = ConditionEdit(QStringLiteral("50"));
  UpDownDuty = new UpDown(Duty, 0, 1500, 10, this);
  Ambient = ConditionEdit(QStringLiteral("30"));
  UpDownAmbient = new UpDown(Ambient, -21, 100, 1, this);
  Condens = ConditionEdit(QStringLiteral("45"));
  ComboBox1 = new QComboBox(this);
  ComboBox1->addItems(Items(kCondenseRefNames));
  ComboBox1->setCurrentIndex(int(CondenseRef::R404a));
  QStringList series;
  for (const CondenseSeries& s : kCondenseSeries) series << QString::fromUtf8(s.Code);
  CheckListBox1 = new CheckListBox(series, this);
  CheckListBox2 = new CheckListBox(Items(kCondensePoleTexts), this);
  CheckListBox3 = new CheckListBox(Items(kCondenseCircuitTexts), this);
  CheckListBox4 = new CheckListBox(Items(kCondenseConnections), this);
  CheckListBox4->setChecked(1, false);
  CheckBox1 = new QCheckBox(QStringLiteral("Ограничения по шуму"), this);
  Edit1 = ConditionEdit(QStringLiteral("75"));
  Edit2 = ConditionEdit(QStringLiteral("1"));
  Edit3 = ConditionEdit(QStringLiteral("200"));
  LabelEdit3 = new QLabel(QStringLiteral("Потери давления в воздуховоде, Па"), this);
  CheckBox4 = new QCheckBox(QStringLiteral("Учитывать перепад dT"), this);
  CheckBox3 = new QCheckBox(QStringLiteral("По минимальной цене"), this);
  CheckBox3->setChecked(true);
  LDeliveryTime = new QCheckBox(QStringLiteral("Только актуальные модели"), this);
  LDeliveryTime->setChecked(true);
  CheckBox2 = new QCheckBox(this);
  CheckBox2->hide();
  Edit5 = NumberEdit(QStringLiteral("0"));
  Button3 = new QPushButton(QStringLiteral("Подбор"), this);
  Button3->setMinimumHeight(34);
  LabelStatus = new QLabel(this);
  LabelStatus->setWordWrap(true);
  QFont bold = LabelStatus->font();
  bold.setBold(true);
  LabelStatus->setFont(bold);

  auto* form = new QGridLayout();
  int row = 0;
  auto addRow = [&](const QString& label, QWidget* field) {
    form->addWidget(new QLabel(label, this), row, 0);
    form->addWidget(field, row++, 1);
  };
  auto withUpDown = [this](QLineEdit* field, UpDown* upDown) {
    auto* box = new QWidget(this);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(field, 1);
    line->addWidget(upDown);
    return box;
  };
  addRow(QStringLiteral("Требуемая теплопроизводительность, кВт"), withUpDown(Duty, UpDownDuty));
  addRow(QStringLiteral("Температура окружающей среды, °C"), withUpDown(Ambient, UpDownAmbient));
  addRow(QStringLiteral("Температура конденсации, °C"), Condens);
  addRow(QStringLiteral("Хладагент"), ComboBox1);
  form->addWidget(CheckBox1, row, 0);
  form->addWidget(Edit1, row++, 1);
  addRow(QStringLiteral("Допуск по перепаду dT, К"), Edit2);
  form->addWidget(LabelEdit3, row, 0);
  form->addWidget(Edit3, row++, 1);
  addRow(QStringLiteral("Ценовая скидка, %"), Edit5);
  auto* checks = new QVBoxLayout();
  for (QCheckBox* c : {CheckBox4, CheckBox3, LDeliveryTime}) checks->addWidget(c);
  auto* lists = new QGridLayout();
  const std::pair<const char*, CheckListBox*> columns[] = {{"Серия", CheckListBox1},
                                                           {"Полюсность", CheckListBox2},
                                                           {"Контуры", CheckListBox3},
                                                           {"Подключение", CheckListBox4}};
  int col = 0;
  for (auto [title, list] : columns) {
    lists->addWidget(new QLabel(QString::fromUtf8(title), this), 0, col);
    list->setMaximumHeight(110);
    lists->addWidget(list, 1, col++);
  }
  lists->setColumnStretch(3, 2);
  auto* left = new QVBoxLayout();
  left->addLayout(form);
  left->addLayout(checks);
  left->addLayout(lists);
  left->addWidget(Button3);
  left->addWidget(ProgressBar1);
  left->addWidget(LabelStatus);
  left->addStretch(1);
  auto* leftBox = new QWidget(tab);
  leftBox->setLayout(left);
  leftBox->setFixedWidth(560);

  PanelsBox = new QWidget(tab);
  auto* panels = new QGridLayout(PanelsBox);
  for (int s = 0; s < 5; ++s) {
    seriesPictures_[std::size_t(s)].load(app_.path(QStringLiteral("condensers/Images/Series/%1.png")
                                                       .arg(QString::fromUtf8(kCondenseSeries[std::size_t(s)].Code))));
    auto* panel = new PicturePanel(
        [this, s](QPainter& p, const QRect& r) { DrawPictureFitted(p, r, seriesPictures_[std::size_t(s)]); }, PanelsBox);
    panel->setToolTip(QStringLiteral("%1 — %2").arg(QString::fromUtf8(kCondenseSeries[std::size_t(s)].Code),
                                                    QString::fromUtf8(kCondenseSeries[std::size_t(s)].Type)));
    auto* box = new QCheckBox(QString::fromUtf8(kCondenseSeries[std::size_t(s)].Code), panel);
    box->setChecked(true);
    box->move(8, 8);
    connect(box, &QCheckBox::clicked, this, [this, s] { PanelCheckClick(s); });
    connect(panel, &PicturePanel::clicked, this, [this, s] { SeriesPanelClick(s); });
    Panels[std::size_t(s)] = panel;
    PanelChecks[std::size_t(s)] = box;
    panels->addWidget(panel, s / 3, s % 3);
  }
  auto* nav = new QHBoxLayout();
  nav->addWidget(ButtonPrev);
  nav->addWidget(ButtonNext);
  nav->addWidget(Label67, 1);
  auto* right = new QVBoxLayout();
  right->addWidget(PanelsBox, 1);
  right->addLayout(nav);
  StringGridList->setParent(tab);
  right->addWidget(StringGridList, 1);
  auto* root = new QHBoxLayout(tab);
  root->addWidget(leftBox);
  root->addLayout(right, 1);

  // Technical tab: the manual choice above the table, the model's picture beside it.
  ComboBoxModel = new QComboBox(TabTech);
  ComboBoxModel->setPlaceholderText(QStringLiteral("Выбор модели вручную"));
  Image1 = new QLabel(TabTech);
  Image1->setAlignment(Qt::AlignCenter);
  Image1->setMinimumWidth(320);
  ButtonPrintPicture = new QPushButton(QStringLiteral("Распечатать чертеж"), TabTech);
  auto* techLayout = qobject_cast<QVBoxLayout*>(TabTech->layout());
  auto* techTop = new QHBoxLayout();
  techTop->addWidget(new QLabel(QStringLiteral("Модель:"), TabTech));
  techTop->addWidget(ComboBoxModel, 1);
  techLayout->insertLayout(0, techTop);
  auto* pictureColumn = new QVBoxLayout();
  pictureColumn->addWidget(Image1, 1);
  pictureColumn->addWidget(ButtonPrintPicture);
  auto* techBody = new QHBoxLayout();
  techLayout->removeWidget(StringGridTechChar);
  techBody->addWidget(StringGridTechChar, 2);
  techBody->addLayout(pictureColumn, 1);
  techLayout->addLayout(techBody, 1);
  StringGridTechChar->setHorizontalHeaderLabels({QStringLiteral("Характеристика"), QStringLiteral("Значение")});
  StringGridTechChar->setColumnWidth(0, 440);

  ButtonPlus = new QPushButton(QStringLiteral("+"), TabDrawing);
  ButtonMinus = new QPushButton(QStringLiteral("-"), TabDrawing);
  ButtonPrintDrawing = new QPushButton(QStringLiteral("Распечатать чертеж"), TabDrawing);
  for (QPushButton* b : {ButtonPlus, ButtonMinus}) b->setFixedWidth(32);
  auto* drawingBar = new QHBoxLayout();
  drawingBar->addWidget(ButtonPlus);
  drawingBar->addWidget(ButtonMinus);
  drawingBar->addWidget(ButtonPrintDrawing);
  drawingBar->addStretch(1);
  qobject_cast<QVBoxLayout*>(TabDrawing->layout())->insertLayout(0, drawingBar);

  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  NPrint = file->addAction(QStringLiteral("Печать"), this, [this] { PrintClick(); });
  file->addAction(QStringLiteral("Закрыть"), this, [this] { close(); });

  connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ChangeInputs(); });
  connect(CheckListBox1, &CheckListBox::clickCheck, this, [this](int i) { CheckListBox1ClickCheck(i); });
  for (CheckListBox* l : {CheckListBox2, CheckListBox3, CheckListBox4})
    connect(l, &CheckListBox::clickCheck, this, [this] { ChangeInputs(); });
  for (QCheckBox* c : {CheckBox1, CheckBox4, CheckBox3, LDeliveryTime})
    connect(c, &QCheckBox::toggled, this, [this] { ChangeInputs(); });
  connect(Edit5, &QLineEdit::textChanged, this, [this] { Edit5Change(); });
  for (QLineEdit* e : {Duty, Ambient, Condens, Edit1, Edit2, Edit3, Edit5})
    connect(e, &QLineEdit::editingFinished, this, [this, e] { ZeroWhenNotNumber(e); });
  connect(ComboBoxModel, &QComboBox::activated, this, [this](int i) { ComboBoxModelChange(i); });
  connect(ButtonPlus, &QPushButton::clicked, this, [this] { ZoomClick(1.2); });
  connect(ButtonMinus, &QPushButton::clicked, this, [this] { ZoomClick(1 / 1.2); });
  connect(ButtonPrintDrawing, &QPushButton::clicked, this, [this] { PrintDrawingClick(); });
  connect(ButtonPrintPicture, &QPushButton::clicked, this, [this] { PrintDrawingClick(); });

  printSheet = [this](const Sheet& sheet) {
    return PrintSheet(
        this, [sheet](const std::string&) { return sheet; }, StringGridTechChar->font());
  };
  printPicture = [this](const QImage& picture, const QString& title) { return PrintPicture(this, picture, title); };

  SetResultHeadings(Items(CondenseGridHeaders(false)), 180);
  ReadCatalogue();
  ShowInputState();
  ChangeInputs();
  resize(1360, 860);
}

void TFormCondense::showEvent(QShowEvent* event) {
  SelectionWindowBase::showEvent(event);
  CheckBox2->setChecked(true);
  ReadCatalogue();
  FillManualChoice();
}

void TFormCondense::ZeroWhenNotNumber(QLineEdit* field) {
  // Runs after the field's own separator fix, which was connected first.
  const auto v = NumOpt(field->text());
  if ((!v || *v == 0) && field->text() != QLatin1String("0")) field->setText(QStringLiteral("0"));
}

void TFormCondense::ReadCatalogue() {
  std::string error;
  if (ReadCondenseCatalogue(app_.path(QString::fromUtf8(kCondenseCatalogue)).toStdString(), Catalogue, error) ==
      ReadStatus::Failed)
    ShowMessage(this, Q(error), MsgKind::Error);
}

bool TFormCondense::ReadInputData() {
  In.Duty = Num(Duty->text());
  In.Ambient = Num(Ambient->text());
  In.Condens = Num(Condens->text());
  In.Ref = CondenseRef(std::max(0, ComboBox1->currentIndex()));
  for (int i = 0; i < 5; ++i) In.Series[std::size_t(i)] = CheckListBox1->checked(i);
  for (int i = 0; i < 4; ++i) In.Poles[std::size_t(i)] = CheckListBox2->checked(i);
  for (int i = 0; i < 2; ++i) In.Circuits[std::size_t(i)] = CheckListBox3->checked(i);
  for (int i = 0; i < 4; ++i) In.Connection[std::size_t(i)] = CheckListBox4->checked(i);
  In.NoiseLimit = CheckBox1->isChecked();
  In.MaxNoise = Num(Edit1->text());
  In.DtTolerance = Num(Edit2->text());
  In.Duct = Num(Edit3->text());
  In.ByDt = CheckBox4->isChecked();
  In.MinPrice = CheckBox3->isChecked();
  In.CurrentOnly = LDeliveryTime->isChecked();
  In.ToleranceSwitch = CheckBox2->isChecked();
  In.Discount = Num(Edit5->text());
  return true;
}

void TFormCondense::SetStatus(const QString& text, const QColor& colour) {
  LabelStatus->setText(text);
  QPalette p = LabelStatus->palette();
  p.setColor(QPalette::WindowText, colour);
  LabelStatus->setPalette(p);
}

void TFormCondense::ChangeInputs() {
  // The duct field belongs to the centrifugal series.
  const bool centrifugal = CheckListBox1->checked(CondenseSeriesIndex(kCondenseCentrifugal));
  Edit3->setVisible(centrifugal);
  LabelEdit3->setVisible(centrifugal);
  SetStatus(QString::fromUtf8(kCondensePrompt), Qt::black);
  StringGridList->clearContents();
  StringGridList->setRowCount(0);
  Run = CondenseRun{};
  ShowInputState();
  ReadInputData();
  FillManualChoice();
}

void TFormCondense::CheckListBox1ClickCheck(int item) {
  if (item >= 0 && item < 5) {
    PanelChecks[std::size_t(item)]->setChecked(CheckListBox1->checked(item));
    Panels[std::size_t(item)]->setOn(CheckListBox1->checked(item));
  }
  ChangeInputs();
}

void TFormCondense::PanelCheckClick(int series) {
  CheckListBox1->setChecked(series, PanelChecks[std::size_t(series)]->isChecked());
  CheckListBox1ClickCheck(series);
}

void TFormCondense::SeriesPanelClick(int series) {
  ShowInfo(app_, QString::fromUtf8(kCondenseSeries[std::size_t(series)].Description));
}

void TFormCondense::Button3Click() {
  ReadInputData();
  QStringList messages;
  for (const std::string& m : CondenseRangeMessages(In)) messages << Q(m);
  if (!messages.isEmpty()) ShowMessage(this, messages.join(QLatin1Char('\n')));
  ReadCatalogue();
  Run = CondenseSelect(Catalogue.Models, In);
  SetResultHeadings(Items(CondenseGridHeaders(Run.Tolerance)), 180);
  const auto rows = CondenseGridRows(Catalogue.Models, In, Run, DecimalSep());
  ProgressBar1->setValue(100);
  ShowRows(rows, Run.Current);
  // The columns take their proportions of the grid's width now that it is shown.
  if (QLayout* l = StringGridList->parentWidget()->layout()) l->activate();
  QResizeEvent fit(StringGridList->size(), StringGridList->size());
  QCoreApplication::sendEvent(StringGridList, &fit);
  if (rows.empty()) {
    SetStatus(QString::fromUtf8(kCondenseNone), Qt::red);
    ShownModel = -1;
    PageControl->setTabVisible(PageControl->indexOf(TabTech), false);
    PageControl->setTabVisible(PageControl->indexOf(TabDrawing), false);
  } else {
    SetStatus(QString::fromUtf8(kCondenseFound), QColor(0, 128, 0));
  }
}

void TFormCondense::ShowResult(int row) {
  if (row < 0 || row >= int(Run.Rows.size())) return;
  const int k = Run.Rows[std::size_t(row)];
  Label67->setText(Q(Catalogue.Models[std::size_t(k)].Name));
  ShowModel(k);
  ShowDrawing(app_.path(Q(CondenseDrawingPath(Catalogue.Models[std::size_t(k)]))),
              app_.path(QString::fromUtf8(kCondenseNoDrawing)));
}

void TFormCondense::ShowModel(int k) {
  ShownModel = k;
  const CondenseModel& m = Catalogue.Models[std::size_t(k)];
  ReadInputData();
  const CondenseTexts texts{Duty->text().toStdString(), Ambient->text().toStdString(),
                            Condens->text().toStdString(), Edit3->text().toStdString(), Edit5->text().toStdString()};
  FillTechTable(CondenseTechTable(m, In, texts, DecimalSep()), kCondenseTechRows);
  const QString image = app_.path(QString::fromUtf8(kCondenseImages) + Q(m.Drawing));
  picture_ = m.Drawing.empty() ? QImage() : LoadPicture(image);
  Image1->setVisible(!picture_.isNull());
  ButtonPrintPicture->setVisible(!picture_.isNull());
  if (!picture_.isNull()) Image1->setPixmap(QPixmap::fromImage(picture_).scaledToWidth(320, Qt::SmoothTransformation));
  PageControl->setTabVisible(PageControl->indexOf(TabTech), true);
}

void TFormCondense::FillManualChoice() {
  ComboBoxModel->clear();
  manual_.clear();
  for (int k : CondenseManualChoice(Catalogue.Models, In)) {
    manual_ << k;
    ComboBoxModel->addItem(Q(Catalogue.Models[std::size_t(k)].Name));
  }
  ComboBoxModel->setCurrentIndex(-1);
}

void TFormCondense::ComboBoxModelChange(int index) {
  if (index < 0 || index >= manual_.size()) return;
  ShowModel(manual_[index]);
  Label67->setText(ComboBoxModel->itemText(index));
  PageControl->setCurrentWidget(TabTech);
}

void TFormCondense::Edit5Change() {
  if (ShownModel >= 0 && ShownModel < int(Catalogue.Models.size())) ShowModel(ShownModel);
}

void TFormCondense::ZoomClick(double factor) {
  WebBrowser1->setZoomMode(QPdfView::ZoomMode::Custom);
  WebBrowser1->setZoomFactor(WebBrowser1->zoomFactor() * factor);
  if (!picture_.isNull())
    Image1->setPixmap(QPixmap::fromImage(picture_).scaledToWidth(
        std::max(32, int(Image1->pixmap().width() * factor)), Qt::SmoothTransformation));
}

void TFormCondense::PrintClick() {
  if (Run.Rows.empty() || ShownModel < 0) {
    ShowMessage(this, QStringLiteral("КОНДЕНСАТОР НЕ ВЫБРАН!"));
    return;
  }
  printSheet(TechTableSheet(ShownTechTable(), 8, CurrentSheetDateTime()));
}

void TFormCondense::PrintDrawingClick() {
  if (ShownModel < 0) return;
  const QString title = Q(Catalogue.Models[std::size_t(ShownModel)].Name) + QStringLiteral("_габаритный чертеж");
  QImage picture = picture_;
  if (picture.isNull()) picture = WebBrowser1->grab().toImage();
  printPicture(picture, title);
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("condense"), [](AppContext& app) -> QWidget* { return new TFormCondense(app); });
}  // namespace

}  // namespace coolsel::gui
