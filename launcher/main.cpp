// Zantolo: the title screen and launcher. It takes no arguments and always exits with 0.
#include "launcher/main_flow.h"

int main() {
  return launcher::RunLauncher();
}
