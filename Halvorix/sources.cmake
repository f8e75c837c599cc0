set(HALVORIX_APP_SOURCES
  Halvorix/MainApp.cpp
  Halvorix/MainFrame.cpp
  Halvorix/ThreadLogBuffer.cpp
  Halvorix/WorkerHost.cpp
)
