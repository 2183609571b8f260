/*
 * Runs a game inside the test process from a parsed input script. The constructor wires up error
 * reporting, files and optional sound before FormCreate, then records the starting state. RunTo
 * makes one loop pass at a time and records after each, so the kept states line up with the frame
 * numbers.
 */
#include "InProcessGame.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "app/StateFile.h"
#include "kit/InputScript.h"

namespace orvanta::test {

namespace {

InputScript Parsed(const std::string& text) {
    auto parsed = ParseInputScript(text);
    // A script that does not parse throws here, before the form is built.
    if (!parsed.Error.empty()) throw std::invalid_argument("input script: " + parsed.Error);
    return std::move(parsed.Script);
}

FormSetup ScriptedSetup(ScriptPlayer& player) {
    FormSetup setup;
    setup.Script = &player;
    return setup;
}

}  // namespace

InProcessGame::InProcessGame(const std::string& script, InProcessOptions options)
    : player_(Parsed(script)), form_(game_, nullptr, ScriptedSetup(player_)), keepStates_(options.States) {
    game_.ShowFileError = [this](const std::string& message) {
        fileErrors_.push_back(message);
        std::fprintf(stderr, "%s\n", message.c_str());
    };
    game_.Files = options.Files;
    if (options.Sound) game_.SoundDevice.CreateSoundDevice();
    form_.FormCreate();
    Record();
}

InProcessGame::~InProcessGame() { form_.FormDestroy(); }

void InProcessGame::Record() {
    if (!keepStates_) return;
    std::ostringstream line;
    WriteStateLine(line, game_, form_.Frame(), false);
    states_.push_back(nlohmann::json::parse(line.str()));
}

void InProcessGame::RunTo(int last) {
    // The limit is an absolute frame number: RunTo(5) then RunTo(8) runs three more frames.
    while (game_.Running && form_.Frame() < last) {
        form_.LoopPass();
        Record();
    }
}

}  // namespace orvanta::test
