// Opening the report form in a real window: CreateForm, showing it (the Qt peers of
// all its controls made and given their values) and its first frame painted, offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

#include "qt/QtApplication.h"
#include "qt/QtBackend.h"
#include "qt/QtPeers.h"
#include "report/MVAR52CF.h"
#include "tests/support/TestMachine.h"
#include "ui/BackendChoice.h"

namespace {

void BM_OpenReportFormToFirstFrame(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ox::qtui::EnsureApplication();
  const ox::test::TestMachine machine;
  ox::qtui::QtBackend backend;
  ox::InstallBackend(&backend);
  ox::SetMessageBoxService(nullptr);  // the form opens without its host: no boxes wait
  for (auto _ : state) {
    ox::Owned<ox::TfrmMVAR52> form{ox::CreateForm<ox::TfrmMVAR52>(nullptr)};
    form->Show();
    const QPixmap frame = ox::qtui::WidgetOf(form->Peer())->grab();
    benchmark::DoNotOptimize(frame.cacheKey());
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();  // the widgets' deferred deletions
    state.ResumeTiming();
  }
  ox::InstallBackend(nullptr);
}
BENCHMARK(BM_OpenReportFormToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
