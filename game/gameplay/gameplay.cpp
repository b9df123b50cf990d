// The gameplay scene: construction, shown values, loading a level, drawing, resources and input.
#include "game/gameplay/gameplay.h"

#include "engine/graphics/font.h"
#include "engine/graphics/particles.h"
#include "engine/resources/repository.h"
#include "engine/service/input.h"
#include "game/gameplay/board.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/signals.h"
#include "game/progression/player_solitaire.h"

#include <iostream>
#include <sstream>

namespace game {

// context.hub and context.clock are dereferenced in the initialiser list and must not be null. A
// null hud is allowed.
sgGameplay::sgGameplay(const sgContext& context, sgGameplayHost& host, sgCardSheet* sheet,
                       const sgGameSettings& settings, std::unique_ptr<TAM::gWindowManager> hud)
    : context_(context), hub_(*context.hub), host_(host), clock_(*context.clock),
      hud_(std::move(hud)) {
    if (!hud_) {
        // A manager whose factory makes no window stands in, so the other methods can use hud_
        // without a null check.
        hud_ = std::make_unique<TAM::gWindowManager>(
            [](const pugi::xml_document&) -> TAM::G_WINDOW* { return nullptr; });
    }
    board_ = std::make_unique<sgBoard>(sheet, context_);
    board_->loadResources(settings.root());
    board_->stockpile().emptyClick = [this] { return emptyDeckClick(); };
    board_->stockpile().translateLabels([this](const std::string& key) { return host_.text(key); });
    // The values go in by position: action, decrease, reduction, which is the reverse of the order
    // sgMultiplierSettings declares them in.
    multiplier_.configure({settings.multiplier.actionToMultipler, settings.multiplier.timeDecrease,
                           settings.multiplier.timeReduction});
    scores_ = {settings.score.noSpecial, settings.score.specialOne, settings.score.specialTwo};
    std::vector<sgBonusType> bonuses;
    for (const sgBonusSetting& bonus : settings.bonuses) {
        bonuses.push_back({bonus.type, bonus.value, bonus.text, bonus.probability});
        // The maps are keyed by type, so a later bonus of the same type replaces the value and
        // text of an earlier one. The limit is stored only when above 0; a missing entry means no
        // limit.
        bonusValues_[bonus.type] = bonus.value;
        if (bonus.most > 0) {
            bonusLimits_[bonus.type] = bonus.most;
        }
        bonusTexts_[bonus.type] = host_.text(bonus.text);
    }
    chooser_.setTypes(std::move(bonuses));
    hintCost_ = settings.hintCost;
    // The board (and its stockpile area) registered their listeners first; ours comes after
    // them, so a match has moved the cards before it is scored.
    registerSignals();
    values_.setObserver(this, &sgGameplay::onValueChanged);
}

sgGameplay::~sgGameplay() = default;

void sgGameplay::registerSignals() {
    listenForTutorial(listener_, this);
    listener_.listen(SIGNAL_LEVEL_STARTED, this, &sgGameplay::onLevelStarted);
    listener_.listen(SIGNAL_BOARD_SHOWN, this, &sgGameplay::onBoardShown);
    listener_.listen(SIGNAL_ALL_SPECIALS_COLLECTED, this, &sgGameplay::onAllSpecials);
    listener_.listen(SIGNAL_CARD_SELECTED, this, &sgGameplay::onCardSelected);
    listener_.listen(SIGNAL_CARDS_MATCHED, this, &sgGameplay::onCardsMatched);
    listener_.listen(SIGNAL_CARDS_DEALT, this, &sgGameplay::onCardsDealt);
    listener_.listen(SIGNAL_STOCKPILE_EMPTY_CLICKED, this, &sgGameplay::onStockpileEmpty);
    listener_.listen(SIGNAL_NAMED_VALUE, this, &sgGameplay::onNamedValue);
    listener_.listen(SIGNAL_NEXT_LEVEL, this, &sgGameplay::onNextLevel);
    hub_.addListener(&listener_);
}

// --- shown values and the multiplier -----------------------------------------------------

void sgGameplay::setValue(const std::string& key, TAM::gAny value) {
    values_.set(key, std::move(value));
}

// self is the scene passed to setObserver. The change goes out as a named value, a signal this
// scene listens for too, so onNamedValue hears the scene's own values.
void sgGameplay::onValueChanged(void* self, const std::string& key, TAM::gAny& value) {
    static_cast<sgGameplay*>(self)->hub_.raiseNamed(SIGNAL_NAMED_VALUE, key, &value);
}

int32_t sgGameplay::scoreEarned() const {
    return values_.getInt("score_earned").value_or(0);
}
int32_t sgGameplay::scoreStart() const {
    return values_.getInt("score_start").value_or(0);
}

void sgGameplay::resetMultiplier() {
    multiplier_.reset();
}

void sgGameplay::refreshMultiplierValues() {
    setValue("multipler_percent", multiplier_.percent);
    // The shown value still holds the previous multiplier. Going from 2 to 3 stores 3 and plays
    // the sound; falling from 3 to 1 stores 1 silently, and an equal value is not set again.
    int32_t shown = values_.getInt("multipler_value").value_or(0);
    if (shown != multiplier_.value) {
        bool higher = multiplier_.value > shown;
        setValue("multipler_value", multiplier_.value);
        if (higher) {
            host_.playSound("multiplier");
        }
    }
}

void sgGameplay::fillShownValues() {
    std::u16string frame =
        formatWithValue(host_.text("hud_frame_name"), host_.currentLevelIndex() + 1);
    // Dynamic values hold text as UTF-8.
    setValue("name_level", TAM::utf16ToUtf8(frame));
    setValue("name_pack", TAM::utf16ToUtf8(host_.currentPackName()));
    sgCounterStore* counters = host_.counters();
    setValue("score_start", counters ? counters->counter("player_money") : 0);
    // The tenth frame of the bowling rules can have three balls.
    bool tenth = host_.bowlingEdition() && host_.currentLevelIndex() == 9;
    setValue("roll_boxes", tenth ? 3 : 2);
    setValue("score_earned", 0);
    // Set directly rather than through refreshMultiplierValues, so filling in a new level's values
    // does not play the multiplier sound.
    setValue("multipler_percent", multiplier_.percent);
    setValue("multipler_value", multiplier_.value);
    if (counters != nullptr) {
        // The same broadcast a counter change makes, so the HUD and the slot count follow.
        for (const char* name : {"player_joker_amount", "player_shuffle_amount",
                                 "player_slots_amount", "player_money"}) {
            // The signal carries a pointer to this local, so listeners can rely on it only during
            // the call.
            TAM::gAny value(counters->counter(name));
            hub_.raiseNamed(SIGNAL_NAMED_VALUE, name, &value);
        }
    }
}

// --- loading ------------------------------------------------------------------------------

bool sgGameplay::loadLevel(const std::string& path) {
    pugi::xml_document document;
    if (!host_.openLevelFile(path, document)) {
        return false;
    }
    if (!loadLevelDocument(document)) {
        return false;
    }
    // loadLevelDocument clears levelFile_, so the path is stored after it succeeds; a level loaded
    // from a bare document has none.
    levelFile_ = path;
    return true;
}

bool sgGameplay::loadLevelDocument(const pugi::xml_document& document, bool deal) {
    // A level that cannot be built is refused before anything changes: the scene stays where
    // it was, with the level it had.
    sgLevelData level;
    std::string error;
    if (!readLevel(levelElement(document), level, error)) {
        std::cerr << "level refused: " << error << "\n";
        return false;
    }
    clearHint();
    history_.clear();
    frameDirty_ = false;
    undoBarrier_ = false;
    needBase_ = true;
    levelFile_.clear();
    // The digest covers the document written out again without indentation, not the file's bytes,
    // so a document loaded without a path gets one as well.
    std::ostringstream contents;
    document.save(contents, "", pugi::format_raw);
    levelDigest_ = frameDigest(contents.str());
    // draw shows nothing while this is false, and it stays false if the board cannot load the
    // level.
    loaded = false;
    jokerArmed_ = false;
    frameEnded_ = false;
    lastResult_ = -1;
    // The reset must precede fillShownValues, which publishes the multiplier's percent and value.
    resetMultiplier();
    fillShownValues();
    gPlayer_Solitaire* player = host_.currentPlayer();
    loaded = board_->loadLevel(level, player ? &player->counters() : nullptr, deal);
    keyFocus_.reset();
    pauseCount = 0;
    // A step left running on the last level (its player gone, the tutorial stopped) must not
    // keep this one's board and HUD locked.
    if (!stepRunning()) {
        stepLocks_.reset();
        clearInputLocks();
    }
    for (TAM::G_WINDOW* window : hud_->registered()) {
        hud_->show(window->name(), false);
    }
    return loaded;
}

// --- the frame loop -----------------------------------------------------------------------

void sgGameplay::update() {
    if (pauseCount > 0) {
        return;
    }
    board_->update();
    // Runs after the board's update so the roll texts reflect the specials collected in this
    // frame.
    refreshRollValues();
    updateHint(TAM::g_frameDelta);
    hud_->update();
    if (multiplier_.update(TAM::g_frameDelta)) {
        refreshMultiplierValues();
    }
    for (auto& [name, effect] : effects_) {
        if (effect != nullptr) {
            effect->update();
        }
    }
    // Last, so the state kept is the one this frame leaves.
    settleFrame();
    refreshUndoButton();
}

// Turns the board's counts into the named values the HUD shows. Each value is set only when it
// differs, since setting it can raise a signal and this runs every unpaused frame.
void sgGameplay::refreshRollValues() {
    // The frame's rolls as the board keeps them, and the try in progress while the frame
    // goes on; the HUD's roll boxes show them as bowling marks.
    std::vector<int32_t> rolls = board_->rolls;
    if (!frameEnded_ && !board_->allSpecials) {
        // The try's own count is what was collected since the baseline: with one earlier roll of
        // 3, 5 collected and a baseline of 3, the text becomes "3 2".
        rolls.push_back(board_->specialsCollected() - board_->baseline);
    }
    std::string text;
    for (int32_t roll : rolls) {
        text += (text.empty() ? "" : " ") + std::to_string(roll);
    }
    if (values_.getString("frame_rolls") != text) {
        setValue("frame_rolls", text);
    }
    int32_t rack = board_->specialsCollected();
    // The fallback of -1 differs from a count of 0, so an empty rack is stored the first time too.
    if (values_.getInt("rack_pins").value_or(-1) != rack) {
        setValue("rack_pins", rack);
    }
    // An armed joker says so beside its button until a card takes it.
    std::string ready = jokerArmed_ ? TAM::utf16ToUtf8(host_.text("level_joker_ready")) : "";
    if (values_.getString("joker_ready") != ready) {
        setValue("joker_ready", ready);
    }
}

void sgGameplay::setBackground(const std::string& file) {
    background_ = std::make_unique<TAM::G_SPRITE>(file);
    // The picture comes from the repository now: a level shows its pack's alley at once.
    background_->load();
    if (background_->transform != nullptr) {
        background_->transform->position.x = context_.screenWidth / 2.0f;
        background_->transform->position.y = context_.screenHeight / 2.0f;
    }
}

void sgGameplay::releaseBackground() {
    if (background_) {
        // The sprite object stays; draw checks loaded() and skips it while it is unloaded.
        background_->unload();
    }
}

void sgGameplay::draw() {
    if (!loaded) {
        return;
    }
    // Painted back to front: background, board, key focus while the board is active, HUD, then the
    // effects over it all.
    if (background_ && background_->loaded()) {
        background_->draw();
    }
    board_->draw();
    if (board_->active) {
        keyFocus_.draw(*board_);
    }
    hud_->render();
    for (auto& [name, effect] : effects_) {
        if (effect != nullptr) {
            effect->draw();
        }
    }
}

void sgGameplay::loadResources(const sgGameSettings& settings, const TAM::gFontList* fonts,
                               TAM::TC_REPOSITORY* repository) {
    // Kept so unloadResources gives the texture back to the repository it came from.
    repository_ = repository;
    pugi::xml_node effect = settings.matchEffect();
    TAM::TS_PARTICLE_DESC desc;
    TAM::readParticleDesc(effect.child("emitter"), desc);
    constexpr int32_t kParticles = 1000;
    auto place = [](TAM::TC_APARTICLE_SYSTEM& system, const pugi::xml_node& node) {
        float x = 0.0f;
        float y = 0.0f;
        if (TAM::readPoint(node.attribute("pos").as_string(), x, y)) {
            system.setPosition(x, y);
        }
    };
    pugi::xml_node font = effect.child("system_font");
    TAM::TC_FONT* text = fonts ? fonts->findFont(font.attribute("name").as_string()) : nullptr;
    // Each effect is optional: without its font or texture it is neither created nor entered in
    // effects_.
    if (text != nullptr) {
        fontEffect_ = std::make_unique<TAM::TC_APARTICLE_SYSTEM_FONT>();
        fontEffect_->init(desc, kParticles);
        fontEffect_->setFontAndText(text, u"test");
        place(*fontEffect_, font);
        effects_["font"] = fontEffect_.get();
    }
    pugi::xml_node sprite = effect.child("system_sprite");
    if (repository != nullptr) {
        effectTexture_ = repository->getTexture(sprite.attribute("name").as_string());
    }
    if (effectTexture_ != nullptr) {
        effectPicture_ = std::make_unique<TAM::TC_QUAD>();
        effectPicture_->build(effectTexture_);
        effectPicture_->setHotSpot(5, 0.0f, 0.0f);
        spriteEffect_ = std::make_unique<TAM::TC_APARTICLE_SYSTEM_S>();
        spriteEffect_->init(desc, kParticles);
        spriteEffect_->setQuad(effectPicture_.get());
        place(*spriteEffect_, sprite);
        effects_["sprite"] = spriteEffect_.get();
    }
}

void sgGameplay::unloadResources() {
    keyFocus_.release();
    board_->unloadResources();
    // Taken down from user to used: the map entry, the system, the picture it was given, then the
    // texture. Erasing the entry first keeps update and draw from reaching a destroyed system. The
    // font effect stays.
    effects_.erase("sprite");
    spriteEffect_.reset();
    effectPicture_.reset();
    if (effectTexture_ != nullptr && repository_ != nullptr) {
        repository_->releaseTexture(effectTexture_);
    }
    // Cleared so that a second call does not release the texture twice.
    effectTexture_ = nullptr;
}

void sgGameplay::setEffect(const std::string& name, TAM::TC_APARTICLE_SYSTEM* system) {
    // The pointer is not owned, so the system must outlive its entry. Storing under "font" or
    // "sprite" replaces the effect loadResources entered there.
    effects_[name] = system;
}

// --- input --------------------------------------------------------------------------------

bool sgGameplay::takesInput() const {
    // The common gate for input. The board's active flag and the inputBlocked flags are separate,
    // and callers check them where they apply.
    return pauseCount <= 0 && !board_->busy && !board_->stockpile().busy;
}

void sgGameplay::press(int32_t code) {
    if (!takesInput()) {
        return;
    }
    // The HUD gets the key before the active check, so its windows are told of presses even while
    // the board takes none.
    hud_->keyDown(code);
    if (!board_->active) {
        return;
    }
    // Ctrl+Z takes the last move back, H shows a hint.
    bool control = TAM::g_input != nullptr && TAM::g_input->state(TAM::VK_CONTROL) > 0;
    // Z alone and Ctrl+H fall through to the board. Without an input object Ctrl counts as not
    // held.
    if (code == 'Z' && control) {
        undo();
        return;
    }
    if (code == 'H' && !control) {
        showHint();
        return;
    }
    // The stockpile area first (slot cards take the press even while the board's input is
    // blocked), then every board card, lowest first.
    board_->press(code);
}

void sgGameplay::pressBoardCard(sgCard* card, int32_t code) {
    // A press aimed at one known card skips the HUD and the shortcuts, so the gates that apply to
    // it are repeated here.
    if (takesInput() && board_->active && !board_->inputBlocked) {
        card->press(code);
    }
}

void sgGameplay::pressSlotCard(sgCard* card, int32_t code) {
    // Unlike a board card, a slot card ignores the board's inputBlocked, as it does in press.
    if (takesInput() && board_->active) {
        card->press(code);
    }
}

void sgGameplay::pressDeckArea() {
    // The deck area obeys the stockpile's own block, not the board's.
    if (takesInput() && board_->active && !board_->stockpile().inputBlocked) {
        board_->stockpile().pressDeckArea();
    }
}

void sgGameplay::release(int32_t code) {
    if (!takesInput()) {
        return;
    }
    hud_->keyUp(code);
}

void sgGameplay::pointerMoved() {
    if (!takesInput()) {
        return;
    }
    // Hovering does not depend on the board being active, but while takesInput is false neither
    // the HUD nor the cards follow the pointer.
    hud_->mouseMove();
    board_->hoverTest();
}

} // namespace game
