// The information window: shows a description file (PDF) of a product series in its viewer
// WebBrowserInfo. One window for the program; the catalogue selection windows open their series'
// descriptions in it (ShowInfo).
#pragma once

#include <QMainWindow>

#include "gui/shell/WindowRegistry.h"

class QImage;
class QLabel;
class QPainter;
class QPdfDocument;
class QPdfView;

namespace coolsel::gui {

class TFormInfo : public QMainWindow {
  Q_OBJECT
 public:
  explicit TFormInfo(QWidget* parent = nullptr);
  // Loads `path` (absolute); a file that is missing or not a PDF shows a line saying so.
  void Open(const QString& path);
  QString shownPath() const { return path_; }
  bool loaded() const;

  QPdfView* WebBrowserInfo;

 private:
  QPdfDocument* document_;
  QLabel* missing_;
  QString path_;
};

// What the catalogue windows do with their pictures: draw one centred in `r` keeping its
// proportions, and print one landscape on a page after the print dialog (true: printed).
void DrawPictureFitted(QPainter& p, const QRect& r, const QImage& image);
// A picture file: an image, or the first page of a PDF rendered 640 pixels wide; null when the
// file is missing or neither.
QImage LoadPicture(const QString& path);
bool PrintPicture(QWidget* parent, const QImage& picture, const QString& title);

// Shows the program's information window (created on first use) with the data-root file
// `relative`; returns it.
TFormInfo* ShowInfo(AppContext& app, const QString& relative);

}  // namespace coolsel::gui
