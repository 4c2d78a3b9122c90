// kelu-editor-vetra [--ini PATH] [FILE...]
#include <QApplication>

#include "app/KeluApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  kelu::KeluApp app;
  // Start receives every argument after the program name; a non-zero status from it ends the
  // program before the event loop starts.
  if (const int status = app.Start(std::vector<std::string>(argv + 1, argv + argc))) return status;
  return application.exec();
}
