#include "QtCellsToScreen.h"

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <cstring>

namespace QtCellsToScreen {

bool Copy(QWidget& box, QtCharacterCells& cells, const QString& text, int from, int left,
          const std::vector<int>& offsets, int top, const QRect& changed) {
  QWidget* window = box.window();
  QBackingStore* store = window->backingStore();
  QWindow* handle = window->windowHandle();
  if (!store || !handle || !handle->isExposed() || window->devicePixelRatio() != 1.0) return false;
  // The cells must fill the changed stretch exactly: a shorter text leaves
  // a tail to clear, a text wider than the box would run over its frame.
  if (left + offsets[static_cast<std::size_t>(text.size())] != changed.right() + 1) return false;
  const QRegion region(changed.translated(box.mapTo(window, QPoint(0, 0))));
  store->beginPaint(region);
  auto* image = dynamic_cast<QImage*>(store->paintDevice());
  // Formats where an opaque RGB32 pixel means the same.
  const bool direct = image && image->devicePixelRatio() == 1.0 && image->rect().contains(region.boundingRect()) &&
                      (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                       image->format() == QImage::Format_ARGB32_Premultiplied);
  if (direct) {
    const QPoint origin = region.boundingRect().topLeft() - changed.topLeft();
    for (int i = from; i < text.size(); ++i) {
      const QImage& cell = cells.Picture(text[i], false);
      const QPoint at = origin + QPoint(left + offsets[static_cast<std::size_t>(i)], top);
      for (int row = 0; row < cell.height(); ++row)
        std::memcpy(image->scanLine(at.y() + row) + at.x() * 4, cell.constScanLine(row), cell.width() * 4);
    }
  }
  store->endPaint();
  if (direct) store->flush(region, handle);
  return direct;
}

}  // namespace QtCellsToScreen
