// The file picker of the unit list editor.
#include "gui/machines/TForm4.h"

#include <QDateTime>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace coolsel::gui {

QString PickerFolder(int column) {
  switch (column) {
    case 7: return QStringLiteral("TechnicalData");
    case 8: return QStringLiteral("Complect");
    case 11: return QStringLiteral("images");
    case 23: return QStringLiteral("Textfiles");
    default: return {};
  }
}

TForm4::TForm4(QString machineFolder, QWidget* parent) : QDialog(parent), root_(machineFolder), dir_(machineFolder) {
  setObjectName(QStringLiteral("Form4"));
  setWindowTitle(QStringLiteral("Выбор файла"));
  LabelFolder = new QLabel(this);
  ListView1 = new QTableWidget(0, 8, this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setHorizontalHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Размер"), QStringLiteral("Тип"),
                                        QStringLiteral("Изменен"), QStringLiteral("Атрибуты"),
                                        QStringLiteral("Путь"), QString(), QString()});
  ListView1->setColumnHidden(7, true);  // the entry's path relative to the machine folder
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView1->verticalHeader()->hide();
  connect(ListView1, &QTableWidget::cellDoubleClicked, this, [this](int r) { ListView1DblClick(r); });
  ButtonOK = new QPushButton(QStringLiteral("ОК"), this);
  ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::reject);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(ButtonOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelFolder);
  layout->addWidget(ListView1, 1);
  layout->addLayout(bottom);
  resize(900, 450);
}

void TForm4::Start(int column) {
  const QString sub = PickerFolder(column);
  Enter(!sub.isEmpty() && root_.exists(sub) ? root_.filePath(sub) : root_.absolutePath());
}

void TForm4::Enter(const QString& folder) {
  dir_ = QDir(folder);
  LabelFolder->setText(QDir::toNativeSeparators(dir_.absolutePath()));
  const QFileInfoList entries =
      dir_.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst | QDir::Name);
  QFileIconProvider icons;
  const QLocale locale;
  ListView1->setRowCount(int(entries.size()));
  for (int r = 0; r < int(entries.size()); ++r) {
    const QFileInfo& f = entries[r];
    QString attributes;
    if (!f.isWritable()) attributes += QLatin1Char('R');
    if (f.isHidden()) attributes += QLatin1Char('H');
    const QString cells[8] = {f.fileName(),
                              f.isDir() ? QString() : locale.formattedDataSize(f.size()),
                              icons.type(f),
                              locale.toString(f.lastModified(), QLocale::ShortFormat),
                              attributes,
                              QDir::toNativeSeparators(f.absoluteFilePath()),
                              f.isDir() ? QStringLiteral("dir") : QStringLiteral("file"),
                              root_.relativeFilePath(f.absoluteFilePath())};
    for (int c = 0; c < 8; ++c) ListView1->setItem(r, c, new QTableWidgetItem(cells[c]));
    ListView1->item(r, 0)->setIcon(icons.icon(f));
  }
  ListView1->resizeColumnsToContents();
}

void TForm4::ListView1DblClick(int row) {
  if (row < 0 || row >= ListView1->rowCount()) return;
  const QString path = root_.filePath(ListView1->item(row, 7)->text());
  if (ListView1->item(row, 6)->text() == QLatin1String("dir")) {
    Enter(path);
    return;
  }
  chosen_ = ListView1->item(row, 7)->text();
  accept();
}

}  // namespace coolsel::gui
