// The information window: a product series' description file shown.
#include "gui/shell/TFormInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QVBoxLayout>

namespace coolsel::gui {

TFormInfo::TFormInfo(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Информация"));
  auto* central = new QWidget(this);
  document_ = new QPdfDocument(this);
  WebBrowserInfo = new QPdfView(central);
  WebBrowserInfo->setDocument(document_);
  WebBrowserInfo->setPageMode(QPdfView::PageMode::MultiPage);
  WebBrowserInfo->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  missing_ = new QLabel(central);
  missing_->hide();
  auto* layout = new QVBoxLayout(central);
  layout->addWidget(missing_);
  layout->addWidget(WebBrowserInfo, 1);
  setCentralWidget(central);
  resize(820, 900);
}

void TFormInfo::Open(const QString& path) {
  path_ = path;
  document_->close();
  const bool ok = QFileInfo::exists(path) && document_->load(path) == QPdfDocument::Error::None;
  missing_->setVisible(!ok);
  missing_->setText(QStringLiteral("Файл не найден: %1").arg(QDir::toNativeSeparators(path)));
}

bool TFormInfo::loaded() const { return document_->status() == QPdfDocument::Status::Ready; }

void DrawPictureFitted(QPainter& p, const QRect& r, const QImage& image) {
  if (image.isNull()) return;
  const QSize s = image.size().scaled(r.size(), Qt::KeepAspectRatio);
  p.drawImage(QRect(r.center().x() - s.width() / 2, r.center().y() - s.height() / 2, s.width(), s.height()), image);
}

QImage LoadPicture(const QString& path) {
  if (!QFileInfo::exists(path)) return {};
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) return QImage(path);
  QPdfDocument pdf;
  if (pdf.load(path) != QPdfDocument::Error::None || pdf.pageCount() < 1) return {};
  const QSizeF points = pdf.pagePointSize(0);
  if (points.width() <= 0) return {};
  return pdf.render(0, QSize(640, int(640 * points.height() / points.width())));
}

bool PrintPicture(QWidget* parent, const QImage& picture, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setDocName(title);
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  QPainter p(&printer);
  DrawPictureFitted(p, p.viewport(), picture);
  return true;
}

TFormInfo* ShowInfo(AppContext& app, const QString& relative) {
  static QPointer<TFormInfo> info;
  if (!info) {
    info = new TFormInfo();
    info->setAttribute(Qt::WA_DeleteOnClose);
  }
  info->Open(app.path(relative));
  info->show();
  info->raise();
  return info;
}

namespace {
const bool reg = RegisterWindow(QStringLiteral("info"), [](AppContext&) -> QWidget* { return new TFormInfo(); });
}  // namespace

}  // namespace coolsel::gui
