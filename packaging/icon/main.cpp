// coolsel-icon APP SIZE OUT.png: the menu icon of a program, drawn at build time from the
// launcher's own pictures (the dry cooler for coolsel, the condensing unit for unitsel) on the
// launcher's board, so the icons never drift from what the program shows.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include "gui/shell/LauncherArt.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = QGuiApplication::arguments();
  bool sizeOk = false;
  const int size = args.size() == 4 ? args[2].toInt(&sizeOk) : 0;
  if (args.size() != 4 || !sizeOk || size < 16 || size > 1024 ||
      (args[1] != QLatin1String("coolsel") && args[1] != QLatin1String("unitsel"))) {
    err << "usage: coolsel-icon coolsel|unitsel SIZE OUT.png (SIZE 16..1024)\n";
    return 2;
  }
  const auto family = args[1] == QLatin1String("unitsel") ? coolsel::gui::LauncherFamily::Machines
                                                          : coolsel::gui::LauncherFamily::DryCooler;
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, size, size);
    QPainterPath rounded;
    rounded.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), size * 0.16, size * 0.16);
    p.setClipPath(rounded);
    // One panel on the board, as the launcher shows it; small icons keep the picture large.
    const double margin = size >= 48 ? size * 0.07 : 0;
    const QRectF panel = tile.adjusted(margin, size * 0.14, -margin, -size * 0.14);
    coolsel::gui::PaintLauncherBackground(p, tile, margin > 0 ? QVector<QRectF>{panel} : QVector<QRectF>{});
    coolsel::gui::PaintLauncherFamily(p, panel, family, true);
    p.setClipping(false);
    p.setPen(QPen(QColor(58, 68, 82, 160), std::max(1.0, size / 64.0)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded);
  }
  if (!image.save(args[3], "PNG")) {
    err << "coolsel-icon: cannot write \"" << args[3] << "\"\n";
    return 3;
  }
  return 0;
}
