// The application object: creates, in the order of start-up, the main window
// and the settings dialog (which owns the settings store), reads the
// settings, shows the window and opens the files of the command line.
#pragma once

#include <QStringList>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

class Tfm_Config;
class Tfm_KeluEditor;

class KeluApp {
 public:
  KeluApp();
  ~KeluApp();
  KeluApp(const KeluApp&) = delete;
  KeluApp& operator=(const KeluApp&) = delete;

  // `args`: the command-line arguments after the program name. Returns a
  // non-zero exit status when the program should end at once (after a
  // message on standard error).
  int Start(const std::vector<std::string>& args);

  Tfm_KeluEditor& MainWindow() { return *window_; }
  Tfm_Config& Config() { return *config_; }

  // Files handed over from elsewhere (absolute paths), and the window
  // brought to the front.
  void OpenFiles(const QStringList& absolutePaths);
  void ActivateWindow();

 private:
  QTranslator qtTexts_;  // Qt's own dialogs in Japanese
  std::unique_ptr<Tfm_KeluEditor> window_;  // fm_KeluEditor
  Tfm_Config* config_ = nullptr;            // fm_Config, owned by the window
};

}  // namespace kelu
