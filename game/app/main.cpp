// The game's entry: its command line and its main callback, registered with the service before
// the process entry point runs. The callbacks themselves live with the game object
// (service_callbacks.h).
#include "engine/service/command_line.h"
#include "engine/service/game_service.h"
#include "game/app/command_line.h"
#include "game/app/service_callbacks.h"

#include <iostream>

namespace game {

namespace {

int handleArguments(const std::vector<std::string>& args) {
    gCommandLine& line = startArguments();
    line = parseCommandLine(args);
    switch (line.action) {
    case gCommandLine::Action::Help:
        std::cout << usageText();
        return 0;
    case gCommandLine::Action::Version:
        std::cout << versionText();
        return 0;
    case gCommandLine::Action::Error:
        std::cerr << "pinfall: " << line.error << "\n" << usageText();
        return 2;
    case gCommandLine::Action::Run:
        break;
    }
    TAM::StartChoices& choices = TAM::startChoices();
    choices.applicationId = kApplicationId;
    if (!line.dataFolder.empty()) {
        std::string error;
        choices.startFolder = startFolderForData(line.dataFolder, error);
        if (choices.startFolder.empty()) {
            std::cerr << "pinfall: " << error << "\n";
            return 2;
        }
    }
    return -1;
}

int32_t gameMain(int32_t) {
    TAM::TC_GAME* service = TAM::TC_GAME::fGetGame();
    installServiceCallbacks();
    service->init(kWindowTitle);
    service->run();
    return 100500;
}

const bool registered =
    TAM::TC_GAME::registerMain(gameMain) && TAM::registerCommandLine(handleArguments);

} // namespace

} // namespace game
