// The random-use harness itself: it finds a planted fault, shrinks it to the events that
// cause it, and replays the same events for the same seed.
#include "testing/form_snapshot.h"
#include "testing/hostile_texts.h"
#include "testing/random_use.h"

#include <gtest/gtest.h>

namespace rt::testing {
namespace {

using namespace std::chrono_literals;

class Counter final : public Form {
public:
    explicit Counter(Environment& env) : Form(env, {.clientWidth = 3000, .clientHeight = 2000}) {
        cbAdd.Click = [this] { ++clicks; };
        tbText.Text = "";
        Timer1.OnTimer = [this] { ++ticks; };
    }
    CommandButton cbAdd{*this, "cbAdd", {.left = 0, .top = 0, .width = 600, .height = 300}};
    TextBox tbText{*this, "tbText", {.left = 0, .top = 600, .width = 600, .height = 300}};
    Timer Timer1{*this, "Timer1", {.interval = 100}};
    int clicks = 0;
    int ticks = 0;
};

// The planted fault: check() returns an empty text while clicks is below limit and a message from
// then on. With limit 3, two clicks pass and the third fails.
struct CounterSubject final : Subject {
    explicit CounterSubject(int limit) : limit(limit) { d.start(f); }
    Driver& driver() override { return d; }
    Form& form() override { return f; }
    std::string check() override {
        return f.clicks < limit ? "" : "clicked " + std::to_string(f.clicks) + " times";
    }
    int limit;
    // Must stand before f: f is built from d.env(), and members are destroyed in reverse order, so
    // the form goes while its driver still exists.
    Driver d{"counter"};
    Counter f{d.env()};
};

TEST(RandomUse, FindsAPlantedFaultAndShrinksItToTheEventsThatMatter) {
    const auto texts = randomUseTexts();
    const auto make = [] { return std::make_unique<CounterSubject>(3); };
    const RandomUseResult r = runRandomUse(make, 7, 10000, texts);
    ASSERT_FALSE(r.failure.empty());
    // The count in the text shows that check() ran right at the third click, before a fourth could
    // come.
    EXPECT_EQ(r.failure, "clicked 3 times");
    // Three clicks on the button, by a click or a press and release on it, and nothing else.
    EXPECT_GE(r.shortest.size(), 3u);
    // Three clicks take at least one event each and at most two, a press and a release: 3 to 6
    // events.
    EXPECT_LE(r.shortest.size(), 6u);
    EXPECT_NE(r.report(texts).find("seed 7"), std::string::npos) << r.report(texts);
}

TEST(RandomUse, HoldsWhereTheInvariantHoldsAndReplaysTheSameEvents) {
    const auto texts = randomUseTexts();
    // A limit of about a billion is out of reach of 5000 events, so check() has no reason to fail.
    const auto make = [] { return std::make_unique<CounterSubject>(1 << 30); };
    const RandomUseResult r = runRandomUse(make, 11, 5000, texts);
    EXPECT_TRUE(r.failure.empty()) << r.report(texts);
    EXPECT_EQ(r.eventsRun, 5000u);

    // Both sources look at the same form, and no event is carried out on it, so the seed alone
    // must make the two sequences agree.
    EventSource a(11, texts), b(11, texts);
    Driver d("counter");
    Counter f(d.env());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(describe(a.next(f), texts), describe(b.next(f), texts));
}

TEST(RandomUse, PointsAndSizesStayAboutTheLaidOutAreaWhateverTheWindowWasShrunkTo) {
    Driver d("counter");
    Counter f(d.env());
    d.start(f);
    // With the window at 0 x 0, limits taken from its current size would fail the lower bounds
    // below.
    d.resize(0, 0);
    EventSource source(3, randomUseTexts());
    double widest = 0, tallest = 0, largestResize = 0;
    for (int i = 0; i < 5000; ++i) {
        const UserEvent e = source.next(f);
        if (e.kind == UserEvent::Kind::Resize)
            largestResize = std::max<double>(largestResize, e.x);
        else if (e.kind != UserEvent::Kind::Click && e.kind != UserEvent::Kind::Type) {
            widest = std::max<double>(widest, e.x);
            tallest = std::max<double>(tallest, e.y);
        }
    }
    // Twice the layout's 3000 x 2000 around it, never more than twice it for a size.
    EXPECT_GT(widest, 3000);
    EXPECT_GT(tallest, 2000);
    EXPECT_LT(widest, 6000);
    EXPECT_GT(largestResize, 3000);
    EXPECT_LE(largestResize, 6000);
}

const char* const kDot[] = {"1 1 1 1", "k c #000000", "k"};

class Wall final : public Form {
public:
    explicit Wall(Environment& env) : Form(env, {.clientWidth = 3000, .clientHeight = 2000}) {
        // imWall(0) exists without a load, so 1 to 999 bring the array to a thousand images.
        for (Integer k = 1; k < 1000; ++k)
            imWall.load(k);
    }
    CommandButton cbGo{*this, "cbGo", {.left = 0, .top = 0, .width = 600, .height = 300}};
    ControlArray<Image> imWall{*this, "imWall", {.picture = kDot}};
};

TEST(RandomUse, ClicksPickANameFirstSoThatAButtonBesideAThousandImagesIsClicked) {
    Driver d("wall");
    Wall f(d.env());
    d.start(f);
    EventSource source(5, randomUseTexts());
    int onButton = 0, onImages = 0;
    std::set<std::string> images;
    for (int i = 0; i < 4000; ++i) {
        const UserEvent e = source.next(f);
        if (e.kind != UserEvent::Kind::Click)
            continue;
        if (e.control == "cbGo") {
            ++onButton;
        } else {
            ++onImages;
            images.insert(e.control);
        }
    }
    // Drawn evenly from all 1001 controls, the button would get about one click in a thousand.
    // With the name drawn first it gets about half, and the two bounds let either side have up to
    // twice the other.
    EXPECT_GT(onButton, onImages / 2);
    EXPECT_GT(onImages, onButton / 2);
    EXPECT_GT(images.size(), 200u); // and the images are clicked all over
}

TEST(RandomUse, ReleasesMostlyLetGoOfAButtonThatIsHeld) {
    Driver d("counter");
    Counter f(d.env());
    EventSource source(9, randomUseTexts());
    int releases = 0, ofTheHeld = 0;
    for (int i = 0; i < 4000; ++i)
        if (const UserEvent e = source.next(f, kRightButton); e.kind == UserEvent::Kind::Release) {
            ++releases;
            ofTheHeld += e.button == kRightButton;
        }
    // Four in five of the held button, and of the others, a third each.
    EXPECT_GT(ofTheHeld, releases * 3 / 4);
    // The expected share is 4/5 + 1/5 * 1/3 = 13/15, about 0.87, between the bounds 0.75 and 0.95.
    // The upper one fails if other buttons are never released.
    EXPECT_LT(ofTheHeld, releases * 19 / 20);
}

TEST(RandomUse, FindsControlsAndArrayElementsByKey) {
    Driver d("wall");
    Wall f(d.env());
    EXPECT_EQ(findControl(f, "cbGo"), &f.cbGo);
    EXPECT_EQ(findControl(f, "imWall(0)"), &f.imWall[0]);
    EXPECT_EQ(findControl(f, "imWall(999)"), &f.imWall[999]);
    EXPECT_EQ(findControl(f, "imWall(1000)"), nullptr);
    // An array's bare name stands for no single control, so it finds nothing, just as an index
    // past the last element.
    EXPECT_EQ(findControl(f, "imWall"), nullptr);
    EXPECT_EQ(controlKey(f.imWall[42]), "imWall(42)");
}

TEST(FormSnapshot, NamesExactlyWhatAnEventChanged) {
    Driver d("counter");
    Counter f(d.env());
    d.start(f);
    const Snapshot start = snapshot(d, f);
    EXPECT_EQ(start.at("tbText.Text"), "");
    EXPECT_EQ(start.at("Timer1.running"), "True");

    d.type(f.tbText, std::string(1 << 20, 'x'));
    // Ten intervals of Timer1 pass, but its handler changes just the member ticks, so the text
    // stays the one changed key.
    d.advance(1000ms);
    EXPECT_EQ(changedKeys(start, snapshot(d, f)), (std::set<std::string>{"tbText.Text"}));
    EXPECT_EQ(unexpectedChanges(start, snapshot(d, f), {"tbText.Text"}), "");

    f.cbAdd.Top = 0.1f;
    f.Timer1.Enabled = false;
    // Stopping the timer shows twice, as the property and as the running state that follows from
    // it. The lines stand in byte order of their keys, capitals first, and 0.1f is written without
    // the extra digits a Double would show.
    EXPECT_EQ(unexpectedChanges(start, snapshot(d, f), {"tbText.Text"}),
              "Timer1.Enabled: \"True\" -> \"False\"\n"
              "Timer1.running: \"True\" -> \"False\"\n"
              "cbAdd.Top: \"0\" -> \"0.1\"\n");
    EXPECT_EQ(checkTimers(d, f), "");
}

TEST(HostileTexts, CoverTheListedKinds) {
    const auto& all = hostileTexts();
    EXPECT_GE(all.size(), 25u);
    // These checks go by position, so a text put in ahead of them in the list would break them.
    EXPECT_EQ(all[2].text.size(), 1u << 20);
    EXPECT_EQ(all[4].text.size(), 3u); // the NUL stays inside the text
}

} // namespace
} // namespace rt::testing
