// The gameplay scene's rules: tries and the end of the frame, results and trophies, scoring,
// bonuses and boosters.
#include "game/gameplay/gameplay.h"

#include "engine/graphics/font.h"
#include "engine/graphics/particles.h"
#include "game/gameplay/board.h"
#include "game/gameplay/boosters.h"
#include "game/gameplay/card_sheet.h"
#include "game/gameplay/clock.h"
#include "game/gameplay/statistics_record.h"

#include <cstdlib>

namespace game {

namespace {

std::u16string decimal(int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

} // namespace

void sgGameplay::nextTry() {
    frameChanged(true);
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

sgStockpile::EmptyClick sgGameplay::emptyDeckClick() const {
    const sgStockpile& stockpile = board_->stockpile();
    bool ends = false;
    if (frameEnded_) {
        return sgStockpile::EmptyClick::EndsFrame;
    }
    if (host_.bowlingEdition()) {
        // The click records this try's roll first: the frame ends once its balls are bowled.
        std::vector<int32_t> rolls = board_->rolls;
        rolls.push_back(board_->specialsCollected() - board_->baseline);
        ends = frameOver(rolls, host_.currentLevelIndex());
    } else {
        ends = stockpile.tryNumber >= stockpile.maxTryCount;
    }
    if (!ends) {
        return sgStockpile::EmptyClick::NextRoll;
    }
    return movePossible() ? sgStockpile::EmptyClick::EndsFrameWithMoves
                          : sgStockpile::EmptyClick::EndsFrame;
}

bool sgGameplay::movePossible() const {
    if (sgCounterStore* counters = host_.counters()) {
        if (hasJoker(*counters) || counters->counter("player_shuffle_amount") > 0) {
            return true;
        }
    }
    std::vector<const sgCard*> free;
    for (const sgCard* card : board_->cards()) {
        if (!card->live.removed && !card->live.flying && card->showsFace()) {
            free.push_back(card);
        }
    }
    for (const sgSlot& slot : board_->stockpile().slots) {
        if (!slot.cards.empty()) {
            free.push_back(slot.cards.back());
        }
    }
    for (size_t i = 0; i < free.size(); ++i) {
        for (size_t j = i + 1; j < free.size(); ++j) {
            int32_t difference = std::abs(free[i]->live.value - free[j]->live.value);
            if (free[i]->isJoker() || free[j]->isJoker() ||
                difference % sgCardSheet::kColumns == 0) {
                return true;
            }
        }
    }
    return false;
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
        frameChanged(true);
        board_->replay();
        host_.showScoreResult(frameResultNow(), board_->specialsCollected(), {});
        return;
    }
    int32_t result = frameResultNow();
    if (sgCounterStore* counters = host_.counters()) {
        std::vector<std::vector<int32_t>> sheet = host_.currentPackSheet();
        auto index = static_cast<size_t>(host_.currentLevelIndex());
        if (index < sheet.size()) {
            // The sheet as it stands once this frame's result is saved.
            if (betterRolls(board_->rolls, sheet[index])) {
                sheet[index] = board_->rolls;
            }
            updateStrikeStreak(*counters, sheet, host_.currentLevelIndex(), board_->specialsTotal);
        } else {
            updateStrikeCounters(*counters, result);
        }
        recordFrameStatistics(*counters, result, rollSum(board_->rolls));
        // The matches' coins count once the frame is over: a move taken back earned nothing.
        recordCoinsEarned(*counters, scoreEarned());
    }
    frameEnded_ = true;
    board_->rollsClosed = true;
    lastResult_ = result;
    // A finished frame is not continued.
    history_.clear();
    host_.discardFrame();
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
    frameChanged(false);
    host_.playSound("card_match");
    host_.playSound("card_fly");
    int32_t points = matchPoints(scores_, a->live.special, b->live.special, multiplier_.value);
    setValue("score_earned", scoreEarned() + points);
    if (sgCounterStore* counters = host_.counters()) {
        counters->addCounter("player_money", points);
    }
    multiplier_.action();
    if (a->live.bonus || b->live.bonus) {
        awardBonus(a, b);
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

void sgGameplay::awardBonus(const sgCard* a, const sgCard* b) {
    chooser_.seed(static_cast<uint32_t>(clock_.calendarSeconds() * 1000));
    const sgBonusType* type = chooser_.draw();
    if (type == nullptr) {
        return;
    }
    frameChanged(true);
    if (type->isPlayerValue()) {
        giveBonus(*type);
    } else if (host_.passedTutorial()) {
        collectSpecials(a, b);
    } else if (const sgBonusType* redraw = chooser_.drawPlayerValue()) {
        // The tutorial's first level shows only the plain bonuses.
        giveBonus(*redraw);
    }
}

void sgGameplay::giveBonus(const sgBonusType& type) {
    sgCounterStore* counters = host_.counters();
    auto limit = bonusLimits_.find(type.type);
    if (counters != nullptr && limit != bonusLimits_.end() &&
        counters->counter(type.type) + type.value > limit->second) {
        // A bonus past its limit (the slots past the shop's last) gives the coins instead.
        for (const sgBonusType& other : chooser_.types()) {
            if (other.type == "player_money") {
                giveBonus(other);
                return;
            }
        }
        return;
    }
    if (counters != nullptr) {
        counters->addCounter(type.type, type.value);
        if (type.type == "player_money") {
            recordCoinsEarned(*counters, type.value);
        }
    }
    auto text = bonusTexts_.find(type.type);
    std::u16string message = text != bonusTexts_.end() ? text->second : host_.text(type.text);
    host_.showScoreMessage(formatWithValue(message, type.value));
}

void sgGameplay::collectSpecials(const sgCard* a, const sgCard* b) {
    sgDeck& deck = board_->deck();
    deck.deselect();
    // The pair being matched is not removed yet, but it is already taken: left in, a special
    // among it would be matched twice.
    auto available = [a, b](const sgCard* card) {
        return !card->live.removed && card != a && card != b;
    };
    std::vector<sgCard*> specials;
    for (sgCard* card : board_->cards()) {
        if (card->live.special && available(card)) {
            specials.push_back(card);
        }
    }
    if (specials.size() % 2 == 1) {
        for (sgCard* card : board_->cards()) {
            if (available(card) && !card->live.special && !card->live.bonus) {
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
        frameChanged(true);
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
    frameChanged(true);
    board_->reshuffle();
}

} // namespace game
