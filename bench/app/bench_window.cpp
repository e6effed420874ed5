// One recalculation of the main window (btnCalculateClick) for a 50-year term: the view
// model of 600 periods and its publication into everything the window shows.
#include "DesktopServices.h"
#include "FendrelApplication.h"
#include "LoanViewModel.h"
#include "RegistryFileStore.h"
#include "TMainForm.h"
#include "WholeSpinEdit.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace fendrel {
namespace {

// Content declined before, so start-up asks nothing and opens nothing.
class QuietDesktop : public DesktopServices {
public:
    void ShellOpen(const std::string&, int) override { }
    bool AskYesNo(const std::string&, const std::string&, DefaultAnswer) override { return false; }
    std::string AskSaveFileName(const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    std::string AskOpenFileName(const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    SaveChoice AskSaveChanges(const std::string&, const std::string&) override { return SaveChoice::Cancel; }
    std::string ExecutableFolder() override { return "/"; }
};

std::unique_ptr<SettingsStore> DeclinedContentStore(const QTemporaryDir& folder)
{
    const std::string path = folder.filePath(QStringLiteral("settings.reg")).toStdString();
    std::ofstream(path, std::ios::binary) << "Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_CURRENT_USER\\Software\\Fendrel]\r\n"
                                             "\"AllowContent\"=dword:00000000\r\n";
    return std::make_unique<RegistryFileStore>(path);
}

void BM_RecalculateFiftyYears(benchmark::State& state)
{
    QTemporaryDir folder;
    QuietDesktop desktop;
    const auto form = TMainForm::Create(DeclinedContentStore(folder), desktop);
    form->show();
    QApplication::processEvents();
    form->findChild<WholeSpinEdit*>(QStringLiteral("editTerm"))->setValue(50);
    for (auto _ : state) {
        form->btnCalculateClick();
        benchmark::DoNotOptimize(form->currentViewModel().get());
    }
    state.counters["periods"] = form->currentViewModel()->rowCount();
}
BENCHMARK(BM_RecalculateFiftyYears)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace fendrel

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fendrel::FendrelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
