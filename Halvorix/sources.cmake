set(HALVORIX_APP_SOURCES
  Halvorix/MainApp.cpp
)
