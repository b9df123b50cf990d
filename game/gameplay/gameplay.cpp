#include "game/gameplay/gameplay.h"

#include "engine/graphics/font.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/particles.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/transform.h"
#include "engine/gui/window_manager.h"
#include "engine/player/player.h"
#include "engine/resources/repository.h"
#include "engine/service/input.h"
#include "game/progression/player_solitaire.h"
#include "game/gameplay/board.h"
#include "game/gameplay/boosters.h"
#include "game/gameplay/card.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/deck.h"
#include "game/gameplay/game_settings.h"
#include "game/gameplay/level_file.h"
#include "game/gameplay/signals.h"
#include "game/gameplay/stockpile.h"

#include <algorithm>
#include <charconv>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

namespace game {

namespace {

std::u16string decimal(int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

// The N of a tutorial name "card_N" (a whole decimal number); none for any other name.
std::optional<int32_t> tutorialCardId(const std::string& name) {
    constexpr std::string_view prefix = "card_";
    if (name.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    int32_t id = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, id);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return id;
}

// Every stockpile card shares the id -1; the slot card a step pairs gets one of its own, so
// that only it, and not every slot card, becomes pressable.
int32_t freeCardId(const sgDeck& deck) {
    int32_t lowest = -1;
    for (const auto& card : deck.cards()) {
        lowest = std::min(lowest, card->live.id);
    }
    return lowest > std::numeric_limits<int32_t>::min() + 1 ? lowest - 1 : -2;
}

} // namespace

sgGameplay::sgGameplay(const sgContext& context, sgGameplayHost& host, sgCardSheet* sheet,
                       const sgGameSettings& settings, std::unique_ptr<TAM::gWindowManager> hud)
    : context_(context), hub_(*context.hub), host_(host), clock_(*context.clock),
      hud_(std::move(hud)) {
    if (!hud_) {
        hud_ = std::make_unique<TAM::gWindowManager>(
            [](const pugi::xml_document&) -> TAM::G_WINDOW* { return nullptr; });
    }
    board_ = std::make_unique<sgBoard>(sheet, context_);
    board_->loadResources(settings.root());
    board_->stockpile().translateLabels([this](const std::string& key) { return host_.text(key); });
    multiplier_.configure({settings.multiplier.actionToMultipler, settings.multiplier.timeDecrease,
                           settings.multiplier.timeReduction});
    scores_ = {settings.score.noSpecial, settings.score.specialOne, settings.score.specialTwo};
    std::vector<sgBonusType> bonuses;
    for (const sgBonusSetting& bonus : settings.bonuses) {
        bonuses.push_back({bonus.type, bonus.value, bonus.text, bonus.probability});
        bonusValues_[bonus.type] = bonus.value;
        bonusTexts_[bonus.type] = host_.text(bonus.text);
    }
    chooser_.setTypes(std::move(bonuses));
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
    setValue("score_earned", 0);
    setValue("multipler_percent", multiplier_.percent);
    setValue("multipler_value", multiplier_.value);
    if (counters != nullptr) {
        // The same broadcast a counter change makes, so the HUD and the slot count follow.
        for (const char* name : {"player_joker_amount", "player_shuffle_amount",
                                 "player_slots_amount", "player_money"}) {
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
    return loadLevelDocument(document);
}

bool sgGameplay::loadLevelDocument(const pugi::xml_document& document) {
    // A level that cannot be built is refused before anything changes: the scene stays where
    // it was, with the level it had.
    sgLevelData level;
    std::string error;
    if (!readLevel(levelElement(document), level, error)) {
        std::cerr << "level refused: " << error << "\n";
        return false;
    }
    loaded = false;
    jokerArmed_ = false;
    frameEnded_ = false;
    lastResult_ = -1;
    resetMultiplier();
    fillShownValues();
    gPlayer_Solitaire* player = host_.currentPlayer();
    loaded = board_->loadLevel(level, player ? &player->counters() : nullptr);
    pauseCount = 0;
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
    hud_->update();
    if (multiplier_.update(TAM::g_frameDelta)) {
        refreshMultiplierValues();
    }
    for (auto& [name, effect] : effects_) {
        if (effect != nullptr) {
            effect->update();
        }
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
        background_->unload();
    }
}

void sgGameplay::draw() {
    if (!loaded) {
        return;
    }
    if (background_ && background_->loaded()) {
        background_->draw();
    }
    board_->draw();
    hud_->render();
    for (auto& [name, effect] : effects_) {
        if (effect != nullptr) {
            effect->draw();
        }
    }
}

void sgGameplay::loadResources(const sgGameSettings& settings, const TAM::gFontList* fonts,
                               TAM::TC_REPOSITORY* repository) {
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
    board_->unloadResources();
    effects_.erase("sprite");
    spriteEffect_.reset();
    effectPicture_.reset();
    if (effectTexture_ != nullptr && repository_ != nullptr) {
        repository_->releaseTexture(effectTexture_);
    }
    effectTexture_ = nullptr;
}

void sgGameplay::setEffect(const std::string& name, TAM::TC_APARTICLE_SYSTEM* system) {
    effects_[name] = system;
}

// --- input --------------------------------------------------------------------------------

bool sgGameplay::takesInput() const {
    return pauseCount <= 0 && !board_->busy && !board_->stockpile().busy;
}

void sgGameplay::press(int32_t code) {
    if (!takesInput()) {
        return;
    }
    hud_->keyDown(code);
    if (!board_->active) {
        return;
    }
    // The stockpile area first (slot cards take the press even while the board's input is
    // blocked), then every board card, lowest first.
    board_->press(code);
}

void sgGameplay::pressBoardCard(sgCard* card, int32_t code) {
    if (takesInput() && board_->active && !board_->inputBlocked) {
        card->press(code);
    }
}

void sgGameplay::pressSlotCard(sgCard* card, int32_t code) {
    if (takesInput() && board_->active) {
        card->press(code);
    }
}

void sgGameplay::pressDeckArea() {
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
    hud_->mouseMove();
    board_->hoverTest();
}

// --- pause, restart -----------------------------------------------------------------------

void sgGameplay::pause() {
    ++pauseCount;
}

void sgGameplay::resume() {
    // Restart, next level and leaving a level resume whether or not anything paused: the
    // count never goes below 0, or the next pause would not stop play.
    if (pauseCount > 0) {
        --pauseCount;
    }
    if (pauseCount < 1) {
        host_.closeWindow("gameplay_pause");
        if (sgTutorialLink* tutorial = host_.tutorial()) {
            tutorial->resume();
        }
    }
}

void sgGameplay::openPauseWindow() {
    if (board_->busy) {
        return;
    }
    pause();
    host_.openWindow("gameplay_pause");
    if (sgTutorialLink* tutorial = host_.tutorial()) {
        tutorial->pause();
    }
}

void sgGameplay::restart() {
    if (board_->busy) {
        return;
    }
    frameEnded_ = false;
    lastResult_ = -1;
    board_->restart();
    resume();
}

// --- named events -------------------------------------------------------------------------

void sgGameplay::namedEvent(const std::string& name) {
    if (name == "level_use_joker") {
        armJoker();
    } else if (name == "level_use_shuffle") {
        reshuffle();
    } else if (name == "level_close_levels" || name == "level_close_main_menu") {
        resume();
        clearAwayAndLeave(name == "level_close_main_menu");
    } else if (name == "level_pause") {
        pause();
    } else if (name == "level_pause_windows") {
        openPauseWindow();
    } else if (name == "level_resume") {
        resume();
    } else if (name == "level_restart") {
        restart();
    } else if (name == "level_block_input") {
        for (TAM::G_WINDOW* window : hud_->registered()) {
            window->setInputLocked(true);
        }
        board_->stockpile().inputBlocked = true;
        board_->inputBlocked = true;
    } else if (name == "level_unblock_input") {
        for (TAM::G_WINDOW* window : hud_->registered()) {
            window->setInputLocked(false);
        }
        board_->stockpile().inputBlocked = false;
        board_->inputBlocked = false;
        board_->deck().clearAllowedIds();
    } else if (name == "level_open_shop") {
        tutorialMoveOnFor({"shop"});
        pause();
        host_.openWindow("shop");
    } else if (name == "level_next_level") {
        nextLevel();
    }
}

void sgGameplay::hideHud() {
    std::vector<TAM::G_WINDOW*> shown = hud_->stack();
    for (TAM::G_WINDOW* window : shown) {
        window->hide(false);
    }
}

void sgGameplay::clearAwayAndLeave(bool toMainMenu) {
    if (toMainMenu) {
        board_->clearAwayWithCallback([this] { goToMainMenu(); });
    } else {
        board_->clearAwayWithCallback([this] { goToLevels(); });
    }
    hideHud();
    if (sgTutorialLink* tutorial = host_.tutorial()) {
        tutorial->stop();
    }
}

void sgGameplay::goToLevels() {
    board_->active = false;
    host_.openWindow("levels");
}

void sgGameplay::goToMainMenu() {
    board_->active = false;
    host_.goToMainMenu();
    loaded = false;
}

void sgGameplay::nextLevel() {
    if (host_.currentLevelIndex() == host_.currentPackLevelCount() - 1) {
        board_->clearAwayWithCallback([this] { goToLevels(); });
        hideHud();
        return;
    }
    resume();
    board_->clearAwayWithCallback([this] { hub_.raise(SIGNAL_NEXT_LEVEL, true); });
}

// --- signals ------------------------------------------------------------------------------

void sgGameplay::tutorialFinished() {
    // Everything takes input again; the saved profile keeps the passed tutorial.
    namedEvent("level_unblock_input");
    host_.savePlayers();
    host_.saveSettings();
}

void sgGameplay::stepStarted(TC_TUTORIAL_STEP* step) {
    if (step == nullptr) {
        return;
    }
    board_->stockpile().inputBlocked = true;
    for (TAM::G_WINDOW* window : hud_->registered()) {
        window->setInputLocked(true);
    }
    board_->inputBlocked = false;
    for (const std::string& name : step->disabledNames()) {
        if (name == "all_cards") {
            board_->inputBlocked = true;
        }
    }
    // The allowed ids are not cleared: they add up over the steps until a match is carried
    // out or the input is unblocked.
    enableNamed(step->enabledNames());
}

void sgGameplay::enableNamed(const std::vector<std::string>& names) {
    sgDeck& deck = board_->deck();
    sgStockpile& stockpile = board_->stockpile();
    sgCard* remembered = nullptr;
    for (const std::string& name : names) {
        std::optional<int32_t> id = tutorialCardId(name);
        if (id && *id != -1) {
            sgCard* card = deck.findById(*id);
            // A second named card completes the pair the first one began.
            remembered = remembered != nullptr ? nullptr : card;
        } else if (id && remembered != nullptr) {
            // The top slot card becomes the remembered card's twin, so the step's match is
            // always there to be made.
            if (sgCard* slot = stockpile.topSlotCard()) {
                slot->takeValue(remembered->live.value);
                slot->live.id = freeCardId(deck);
                deck.allowedIds().push_back(slot->live.id);
            }
            remembered = nullptr;
        } else if (id) {
            remembered = deck.findById(-1);
        } else if (name.rfind("HUD_", 0) == 0) {
            if (TAM::G_WINDOW* window = hud_->find(name)) {
                window->setInputLocked(false);
            }
        } else if (name == "ADD_DECK") {
            stockpile.inputBlocked = false;
        }
    }
}

void sgGameplay::onLevelStarted(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    gameplay->resetMultiplier();
    gameplay->refreshMultiplierValues();
}

void sgGameplay::onBoardShown(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    if (gameplay->host_.currentPackIndex() == 0 && gameplay->host_.currentLevelIndex() == 0) {
        if (sgTutorialLink* tutorial = gameplay->host_.tutorial()) {
            tutorial->start(2);
        }
    }
}

void sgGameplay::onAllSpecials(void* self) {
    static_cast<sgGameplay*>(self)->endOfFrame();
}

void sgGameplay::onCardSelected(void* self, sgCard* card) {
    static_cast<sgGameplay*>(self)->cardSelected(card);
}

void sgGameplay::onCardsMatched(void* self, sgCard* a, sgCard* b) {
    static_cast<sgGameplay*>(self)->scoreMatch(a, b);
}

void sgGameplay::onCardsDealt(void* self) {
    static_cast<sgGameplay*>(self)->tutorialMoveOnFor({"add_deck", "any"});
}

void sgGameplay::onStockpileEmpty(void* self) {
    static_cast<sgGameplay*>(self)->nextTry();
}

void sgGameplay::onNamedValue(void* self, const std::string& name, TAM::gAny*) {
    static_cast<sgGameplay*>(self)->checkTrophies(name);
}

void sgGameplay::onNextLevel(void* self) {
    auto* gameplay = static_cast<sgGameplay*>(self);
    gameplay->host_.startLevel(gameplay->host_.currentLevelIndex() + 1);
}

void sgGameplay::tutorialMoveOnFor(std::initializer_list<const char*> types) {
    sgTutorialLink* tutorial = host_.tutorial();
    if (tutorial == nullptr) {
        return;
    }
    std::string step = tutorial->currentStepType();
    for (const char* type : types) {
        if (step == type) {
            tutorial->moveOn();
            return;
        }
    }
}

// --- tries and the end of the frame ---------------------------------------------------------

void sgGameplay::nextTry() {
    // The tenth frame's replayed rack starts with fresh tries, but the frame has only the balls
    // its strikes and spare earned: a try that used the last of them ends the frame.
    if (host_.bowlingEdition() && frameOver(board_->rolls, host_.currentLevelIndex())) {
        endOfFrame();
        return;
    }
    sgStockpile& stockpile = board_->stockpile();
    stockpile.tryNumber += 1;
    stockpile.setTriesLabel(stockpile.maxTryCount - stockpile.tryNumber);
    if (stockpile.tryNumber <= stockpile.maxTryCount) {
        stockpile.returnSlots();
        host_.showScoreResult(frameResultNow(), board_->specialsCollected(), {});
        return;
    }
    stockpile.tryNumber -= 1;
    stockpile.setTriesLabel(stockpile.maxTryCount - stockpile.tryNumber);
    endOfFrame();
}

int32_t sgGameplay::frameResultNow() const {
    bool tenth = host_.bowlingEdition() && board_->levelNumber == 9;
    return frameResult(board_->rolls, board_->specialsTotal, board_->stockpile().tryNumber, tenth);
}

void sgGameplay::endOfFrame() {
    // Presses go on while matched cards fly: the tries can run out while the last pin is still
    // in the air, and its landing would end the same frame a second time (counted, saved and
    // progressed twice). A frame ends once, until the level is loaded or restarted again.
    if (frameEnded_) {
        return;
    }
    if (host_.bowlingEdition() && !frameOver(board_->rolls, host_.currentLevelIndex())) {
        board_->replay();
        host_.showScoreResult(frameResultNow(), board_->specialsCollected(), {});
        return;
    }
    int32_t result = frameResultNow();
    if (sgCounterStore* counters = host_.counters()) {
        updateStrikeCounters(*counters, result);
    }
    frameEnded_ = true;
    lastResult_ = result;
    host_.showScoreResult(result, board_->specialsCollected(), [this] { finish(); });
    saveResult(result);
}

void sgGameplay::finish() {
    std::vector<int32_t>* record = host_.currentLevelRecord();
    std::u16string rolls = rollTextWide(board_->rolls, u" ");
    std::u16string best = record ? rollTextWide(*record, u" ") : std::u16string();
    host_.showFinish(lastResult_, board_->specialsCollected(), rolls, best, record != nullptr);
}

void sgGameplay::saveResult(int32_t) {
    std::vector<int32_t>* record = host_.currentLevelRecord();
    if (record == nullptr) {
        return;
    }
    if (betterRolls(board_->rolls, *record)) {
        *record = board_->rolls;
    }
    host_.levelWon();
    host_.savePlayers();
    host_.saveSettings();
    int32_t easy = host_.perfectPacks(300, 0);
    int32_t hard = host_.perfectPacks(300, 1);
    for (const char* name : {"tr_junior_300_1", "tr_junior_300_2", "tr_junior_300_3"}) {
        host_.awardTrophy(name, easy);
    }
    for (const char* name : {"tr_pro_300_1", "tr_pro_300_2", "tr_pro_300_3"}) {
        host_.awardTrophy(name, hard);
    }
    host_.awardTrophy("tr_junior_cup", host_.allPacksReached(0) ? 1 : 0);
    host_.awardTrophy("tr_pro_cup", host_.allPacksReached(1) ? 1 : 0);
}

void sgGameplay::checkTrophies(const std::string& name) {
    const std::vector<std::string>& trophies = trophiesForValue(name);
    sgCounterStore* counters = host_.counters();
    if (trophies.empty() || counters == nullptr) {
        return;
    }
    int32_t value = counters->counter(name);
    for (const std::string& trophy : trophies) {
        host_.awardTrophy(trophy, value);
    }
}

// --- scoring and bonuses ------------------------------------------------------------------

void sgGameplay::scoreMatch(sgCard* a, sgCard* b) {
    host_.playSound("card_match");
    host_.playSound("card_fly");
    int32_t points = matchPoints(scores_, a->live.special, b->live.special, multiplier_.value);
    setValue("score_earned", scoreEarned() + points);
    if (sgCounterStore* counters = host_.counters()) {
        counters->addCounter("player_money", points);
    }
    multiplier_.action();
    if (a->live.bonus || b->live.bonus) {
        awardBonus();
    }
    auto font = effects_.find("font");
    if (font != effects_.end() && font->second != nullptr) {
        auto* system = static_cast<TAM::TC_APARTICLE_SYSTEM_FONT*>(font->second);
        system->setText(decimal(points));
        if (system->font() != nullptr) {
            system->font()->setAlignment(3);
        }
    }
    const TAM::TS_POINT* pointer = TAM::g_mousePosition;
    for (auto& [name, effect] : effects_) {
        if (effect != nullptr) {
            if (pointer != nullptr) {
                effect->setPosition(static_cast<float>(pointer->x), static_cast<float>(pointer->y));
            }
            effect->start(1.0f);
        }
    }
    tutorialMoveOnFor({"compare_cards", "any"});
}

void sgGameplay::awardBonus() {
    chooser_.seed(static_cast<uint32_t>(clock_.calendarSeconds() * 1000));
    const sgBonusType* type = chooser_.draw();
    if (type == nullptr) {
        return;
    }
    if (type->isPlayerValue()) {
        giveBonus(*type);
    } else if (host_.passedTutorial()) {
        collectSpecials();
    } else if (const sgBonusType* redraw = chooser_.drawPlayerValue()) {
        // The tutorial's first level shows only the plain bonuses.
        giveBonus(*redraw);
    }
}

void sgGameplay::giveBonus(const sgBonusType& type) {
    if (sgCounterStore* counters = host_.counters()) {
        counters->addCounter(type.type, type.value);
    }
    auto text = bonusTexts_.find(type.type);
    std::u16string message = text != bonusTexts_.end() ? text->second : host_.text(type.text);
    host_.showScoreMessage(formatWithValue(message, type.value));
}

void sgGameplay::collectSpecials() {
    sgDeck& deck = board_->deck();
    deck.deselect();
    std::vector<sgCard*> specials;
    for (sgCard* card : board_->cards()) {
        if (card->live.special && !card->live.removed) {
            specials.push_back(card);
        }
    }
    if (specials.size() % 2 == 1) {
        for (sgCard* card : board_->cards()) {
            if (!card->live.removed && !card->live.special && !card->live.bonus) {
                specials.push_back(card);
                break;
            }
        }
    }
    // Each pair is matched whatever its ranks, exactly as a press would carry it out.
    for (size_t i = 0; i + 1 < specials.size(); i += 2) {
        deck.setSelected(specials[i]);
        specials[i]->live.selected = true;
        deck.setPartner(specials[i + 1]);
        deck.carryOutMatch();
    }
}

// --- boosters -----------------------------------------------------------------------------

void sgGameplay::armJoker() {
    sgCounterStore* counters = host_.counters();
    if (counters == nullptr || !hasJoker(*counters)) {
        return;
    }
    board_->deck().deselect();
    host_.playSound("joker_click");
    jokerArmed_ = true;
    tutorialMoveOnFor({"joker"});
}

void sgGameplay::cardSelected(sgCard* card) {
    if (jokerArmed_) {
        if (card->isJoker()) {
            return;
        }
        card->makeJoker();
        host_.playSound("joker_use");
        jokerArmed_ = false;
        if (sgCounterStore* counters = host_.counters()) {
            spendJoker(*counters);
        }
    } else {
        host_.playSound("card_select");
    }
    tutorialMoveOnFor({"select_card"});
}

void sgGameplay::reshuffle() {
    sgCounterStore* counters = host_.counters();
    if (board_->inputBlocked || counters == nullptr || !spendShuffle(*counters)) {
        return;
    }
    board_->reshuffle();
}

} // namespace game
