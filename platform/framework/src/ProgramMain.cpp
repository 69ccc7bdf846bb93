// The entry point of a program built on the framework: the application object is a static
// global of the program; main hands over to the framework.
#include "fw/CWinApp.h"

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
