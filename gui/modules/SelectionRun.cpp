// The selection run of a selection window: "Подбор" on a worker thread, the progress bar fed
// from it, "Стоп" setting the stop flag, and the window locked while it runs. The run touches
// only the copies it was handed (StartSelection in the header makes them); its results come back
// on the window's thread.
#include "gui/modules/SelectionWindowBase.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engines/FanCatalogue.h"
#include "gui/shell/AppState.h"
#include "gui/shell/Dialogs.h"
#include "properties/LiquidCatalogue.h"

namespace coolsel::gui {

SelectionWindowBase::~SelectionWindowBase() { StopRunAndWait(); }

void SelectionWindowBase::StopRunAndWait() {
  if (cancel_) *cancel_ = true;
  // The worker posts its progress to this window: it must be gone before the window is.
  if (runThread_) runThread_->wait();
}

void SelectionWindowBase::ButtonStopClick() {
  if (cancel_) *cancel_ = true;
}

void SelectionWindowBase::SetRunning(bool running) {
  ButtonStop->setEnabled(running);
  ConditionsBox->setEnabled(!running);
  choose_->setEnabled(!running);
  configTab_->setEnabled(!running);
  for (QAction* a : RunLockedActions) a->setEnabled(!running);
  for (QWidget* w : RunLockedWidgets) w->setEnabled(!running);
}

bool SelectionWindowBase::PassesChecks(const InputChecks& checks, bool flush) {
  if (!checks.Message().empty()) ShowMessage(this, Q(checks.Message()));
  if (!checks.Failed()) return true;
  if (flush) FlushMessages();
  return false;
}

void SelectionWindowBase::StartRun(RunWork work, std::function<void(bool cancelled)> finish) {
  if (Running()) return;
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  cancel_ = cancel;
  ProgressBar1->setValue(0);
  SetRunning(true);
  runThread_ = QThread::create([this, work = std::move(work), cancel] {
    int shown = -1;
    work(
        [this, &shown](int done, int total) {
          const int percent = total > 0 ? done * 100 / total : 100;
          if (percent == shown) return;
          shown = percent;
          QMetaObject::invokeMethod(
              this, [this, percent] { ProgressBar1->setValue(percent); }, Qt::QueuedConnection);
        },
        *cancel);
  });
  runThread_->setParent(this);
  connect(runThread_, &QThread::finished, this, [this, finish = std::move(finish), cancel] {
    runThread_->deleteLater();
    runThread_ = nullptr;
    cancel_.reset();
    SetRunning(false);
    if (*cancel) ProgressBar1->setValue(0);
    finish(*cancel);
  });
  runThread_->start();
}

}  // namespace coolsel::gui
