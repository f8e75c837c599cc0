/*
 * Makes MainApp the wxWidgets application and defines the program's entry point.
 */
#include "MainApp.h"

wxIMPLEMENT_APP(MainApp);
