/*
 * Defines the program-wide state with its starting values; textFlow is null until assigned.
 */
#include "app/Globals.h"

namespace inkfly {

int screenWidth = 1024;
int screenHeight = 768;
bool fullScreen = true;
std::string settingsPath = "settings";
bool quitRequested = false;
bool shutdownRequested = false;
TextFlow* textFlow = nullptr;

}  // namespace inkfly
