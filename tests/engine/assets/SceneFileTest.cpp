#include <gtest/gtest.h>

#include "TestTypes.h"
#include "engine/assets/JsonLimits.h"
#include "engine/assets/SceneInspector.h"
#include "engine/assets/SceneLoader.h"

std::vector<std::string>* Recorder::calls = nullptr;
float Spawner::shared = 2.5f;
int Spawner::resets = 0;

namespace {

// Root's Spawner refers to anchor before that object appears in the text, so a reference can be
// filled in only once the objects are known. The template orb refers once into itself, to glow,
// and once outside, to root; the copying test depends on that difference. Index 1 picks the second
// of Anchor's two Recorders, the one labelled "two".
const char* kScene = R"({
  "settings": { "ambientIntensity": 0.5 },
  "objects": [
    { "id": "root", "name": "Root", "layer": "Room", "tag": "Ceiling", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "components": [
        { "type": "Spawner", "Template": { "ref": "orb" }, "Anchor": { "ref": "anchor" },
          "recorder": { "ref": "anchor", "component": "Recorder", "index": 1 }, "text": "text/calm.txt",
          "points": [ { "ref": "anchor" }, { "ref": "root" } ], "rate": 2, "count": 7, "flag": true,
          "label": "spawn", "offset": [1, 0, 0], "tint": [1, 0, 0], "mood": "Busy",
          "settings": { "speed": 4, "words": ["lam", "vam"] }, "mask": ["Room", 9],
          "Said": [ { "target": { "ref": "root", "component": "Spawner" }, "method": "hear" } ] } ],
      "children": [
        { "id": "anchor", "name": "Anchor", "active": false,
          "components": [ { "type": "Recorder", "label": "one" }, { "type": "Recorder", "label": "two" } ] } ] } ],
  "templates": [
    { "id": "orb", "name": "Orb", "children": [ { "id": "glow", "name": "Glow" } ],
      "components": [ { "type": "Spawner", "Anchor": { "ref": "glow" }, "Template": { "ref": "root" } } ] } ] })";

TEST(SceneFile, FieldsReferencesAndTemplates) {
    AssetWorld w;
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(kScene, "scenes/test.json"));
    SceneObject* root = scene.find("Root");
    ASSERT_NE(root, nullptr);
    auto* s = root->getComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    // The layer name Room stands for number 8, which is also why the mask ["Room", 9] has to
    // contain both 8 and 9 further down.
    EXPECT_EQ(root->layer(), 8);
    EXPECT_EQ(root->tag(), "Ceiling");
    EXPECT_FLOAT_EQ(scene.settings.ambientIntensity, 0.5f);
    EXPECT_EQ(s->Anchor.get(), &scene.find("Root/Anchor")->transform());
    EXPECT_EQ(s->recorder->label, "two");
    EXPECT_EQ(s->text->text, "a calm text\n");
    ASSERT_EQ(s->points.size(), 2u);
    // This reference names no component; the field holds transforms, so Root's transform is what
    // it gets.
    EXPECT_EQ(s->points[1].get(), &root->transform());
    EXPECT_FLOAT_EQ(s->rate, 2.0f);
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->mood, Mood::Busy);
    EXPECT_EQ(s->settings.words, (std::vector<std::string>{"lam", "vam"}));
    // The scene gives three numbers for tint, and the alpha left out becomes 1.
    EXPECT_EQ(s->tint, Color(1, 0, 0, 1));
    EXPECT_TRUE(s->mask.contains(8) && s->mask.contains(9) && !s->mask.contains(0));
    // A yaw of 90 degrees turns the forward direction to +x. The rotation is worked out in floats,
    // hence the tolerance.
    EXPECT_NEAR(root->transform().forward().x, 1.0f, 1e-5f);
    // Templates are referenced but not live: no moments, not found by lookups.
    ASSERT_TRUE(s->Template);
    EXPECT_FALSE(s->Template->isLive());
    EXPECT_EQ(scene.find("Orb"), nullptr);
    // The bound event calls the method by name.
    s->Said.invoke("lamb");
    // The listener's target is the Spawner that owns the event, so the argument of invoke ends up
    // in its own heard list.
    EXPECT_EQ(s->heard, std::vector<std::string>{"lamb"});
    EXPECT_NE(inspectScene(scene, w.registry).find("label = \"spawn\""), std::string::npos);
}

// Copying has to tell two kinds of reference apart: one into the copied tree moves to the matching
// part of the copy, one out of it keeps its target. Without the first rule a copy would act on the
// original's children.
TEST(SceneFile, InstantiateRemapsReferencesInsideTheCopy) {
    AssetWorld w;
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(kScene, "scenes/test.json"));
    auto* original = scene.find("Root")->getComponent<Spawner>();
    SceneObject* copy = w.world.reflection()->instantiate(*original->Template, nullptr);
    ASSERT_NE(copy, nullptr);
    // The template is not live, yet its copy comes up active, with no further call to switch it
    // on.
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* s = copy->getComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Anchor.get(), &copy->transform().child(0)->transform());  // inside: the copy's child
    EXPECT_EQ(s->Template.get(), scene.find("Root"));                      // outside: kept
    SceneObject* second = w.world.reflection()->instantiate(*scene.find("Root"), nullptr);
    auto* s2 = second->getComponent<Spawner>();
    EXPECT_EQ(s2->Said.listeners[0].target.get(), s2);  // a listener on itself follows the copy
    EXPECT_EQ(s2->settings.speed, 4.0f);
    EXPECT_EQ(s2->recorder->label, "two");
    // Equal labels would also result if both Spawners shared one Recorder. Comparing the pointers
    // shows that the copy has its own, on its copied Anchor child.
    EXPECT_NE(s2->recorder.get(), original->recorder.get());
}

TEST(SceneFile, MessagesAddressedByObjectAndMethodName) {
    AssetWorld w;
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(kScene, "scenes/test.json"));
    auto* s = scene.find("Root")->getComponent<Spawner>();
    // sendMessage calls the method at once and returns false when no object has the name.
    // postMessage waits for the next step, which is why heard still has one entry right after it
    // and gains "poked" only then.
    EXPECT_TRUE(w.world.scenes().sendMessage("Root", "hear", std::string("om")));
    EXPECT_FALSE(w.world.scenes().sendMessage("Nobody", "hear", std::string("om")));
    w.world.scenes().postMessage("Root", "poke", {});
    EXPECT_EQ(s->heard.size(), 1u);
    w.world.step();
    EXPECT_EQ(s->heard, (std::vector<std::string>{"om", "poked"}));
}

TEST(SceneFile, StaticsResetWithEachWorld) {
    {
        // The inner block ends this first world, so the 9 written in it must be gone once the
        // second world is built.
        AssetWorld w;
        EXPECT_FLOAT_EQ(Spawner::shared, 2.5f);
        Spawner::shared = 9.0f;
    }
    AssetWorld w;
    EXPECT_FLOAT_EQ(Spawner::shared, 2.5f);
    EXPECT_NE(w.registry.findStatic("Spawner::shared"), nullptr);
}

// A class that holds a native handle as a run-wide static, freed by its dispose when the world ends.
struct HandleHolder {
    static inline void* handle = nullptr;
    static inline std::vector<std::string>* calls = nullptr;
    // The third argument of staticField is the value the static gets on registration, the fourth a
    // function run on the value held when the world ends. That function uses calls without a
    // check, so calls must point at a list before any world with this class ends.
    static void describe(TypeBuilder<HandleHolder>& t) {
        t.staticField(
            "handle", &HandleHolder::handle, nullptr, std::function<void(void*&)>([](void*& held) {
                calls->push_back(held ? "dispose " + std::to_string(reinterpret_cast<std::uintptr_t>(held))
                                      : "dispose none");
            }));
    }
};

TEST(SceneFile, StaticDisposeRunsWhenTheWorldEndsAfterItsScene) {
    std::vector<std::string> calls;
    HandleHolder::calls = &calls;
    Recorder::calls = &calls;
    // A value from before the world exists: registering the static has to replace this 7 by null.
    HandleHolder::handle = reinterpret_cast<void*>(7);
    {
        AssetWorld w;
        w.registry.staticsOf<HandleHolder>("HandleHolder");
        EXPECT_EQ(HandleHolder::handle, nullptr);
        // staticsOf registers the statics alone; the class does not become a type that find knows.
        EXPECT_EQ(w.registry.find("HandleHolder"), nullptr);
        w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(
            R"({ "objects": [ { "components": [ { "type": "Recorder", "label": "r" } ] } ] })",
            "scenes/h.json"));
        HandleHolder::handle = reinterpret_cast<void*>(42);

        const StaticInfo* info = w.registry.findStatic("HandleHolder::handle");
        ASSERT_NE(info, nullptr);
        WriteContext out{w.registry, nullptr};
        // A handle is written as the number of its address, but it cannot be read back: read
        // throws, and the 42 stays in place.
        EXPECT_EQ(info->write(out), Json(42));
        ReadContext in(w.registry, "session.json", nullptr, nullptr);
        EXPECT_THROW(info->read(Json(7), in), LoadError);  // a made-up handle never reaches native code
        EXPECT_EQ(HandleHolder::handle, reinterpret_cast<void*>(42));
        // Drops what was recorded while building and loading, so that the comparison after the
        // block covers the end of the world alone.
        calls.clear();
    }
    // The scene must go first, so that a component can still use the handle in its onDestroy. In
    // the other order it would find the handle already disposed of.
    EXPECT_EQ(calls, (std::vector<std::string>{"r.onDestroy", "dispose 42"}));
    EXPECT_EQ(HandleHolder::handle, nullptr);
    Recorder::calls = nullptr;
}

TEST(SceneFile, LoadByBuildIndexReplacesTheWholeSceneAtTheEndOfTheFrame) {
    std::vector<std::string> calls;
    Recorder::calls = &calls;
    {
        AssetWorld w;
        w.world.scenes().loadNow(0);
        Ref<SceneObject> first(w.world.scenes().activeScene()->find("First"));
        // loadScene only asks for the load, so first still holds its object on the next line. The
        // step destroys the old scene, and the reference then reads empty.
        w.world.scenes().loadScene(1);
        EXPECT_TRUE(first);
        w.world.step();
        EXPECT_FALSE(first);
        EXPECT_EQ(w.world.scenes().activeScene()->buildIndex(), 1);
        EXPECT_NE(w.world.scenes().activeScene()->find("Second"), nullptr);
        MemoryLogSink log;
        w.world.log().addSink(&log);
        w.world.scenes().loadScene(5);
        w.world.step();  // a bad index is logged and the scene stays
        EXPECT_EQ(w.world.scenes().activeScene()->buildIndex(), 1);
        w.world.scenes().loadScene(2);
        w.world.step();  // so does a file missing from the content folder
        EXPECT_EQ(w.world.scenes().activeScene()->buildIndex(), 1);
        EXPECT_TRUE(w.world.scenes().activeScene()->find("Second")->activeInHierarchy());
        EXPECT_TRUE(log.contains("scene load failed: content file 'scenes/missing.json' not found"))
            << log.lines.size();
        // Has to happen inside the block: log is declared after w and so destroyed before it, and
        // the world must not be left with a sink that is gone.
        w.world.log().removeSink(&log);
    }
    Recorder::calls = nullptr;
    // Compared after the block, so that the end of the world adds second.onDestroy. The old scene
    // is destroyed before the new one wakes, and the two failed loads add nothing: Second was
    // neither destroyed nor woken again by them.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.awake", "first.onDestroy", "second.awake",
                                               "second.onDestroy"}));
}

struct BadFile {
    const char* name;
    std::string text;
    const char* message;
};

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

class BadScene : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScene, IsRefusedWithFileFieldAndExpectation) {
    AssetWorld w;
    try {
        SceneLoader(w.world).loadText(GetParam().text, "scenes/bad.json");
        // Reached only if the bad scene loaded. FAIL ends the test by returning and not by
        // throwing a LoadError, so the handler below does not take it for the refusal.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadScene,
    ::testing::Values(
        BadFile{"syntax", "{ \"objects\": [ {\"name\": } ] }",
                "scenes/bad.json:1:25: syntax error: unexpected '}'; expected '[', '{', or a literal"},
        BadFile{"unknownType", R"({"objects": [{"components": [{"type": "Nope"}]}]})",
                "scenes/bad.json: objects[0].components[0]: unknown component type 'Nope'"},
        BadFile{"unknownField", R"({"objects": [{"components": [{"type": "Spawner", "speed": 1}]}]})",
                "scenes/bad.json: objects[0].components[0].speed: unknown field of Spawner"},
        BadFile{"wrongValueType", R"({"objects": [{"components": [{"type": "Spawner", "rate": "fast"}]}]})",
                "scenes/bad.json: objects[0].components[0].rate: expected a number, got string \"fast\""},
        BadFile{
            "wrongEnumMember", R"({"objects": [{"components": [{"type": "Spawner", "mood": "Sad"}]}]})",
            "scenes/bad.json: objects[0].components[0].mood: expected one of Calm, Busy, got string \"Sad\""},
        BadFile{
            "recordField",
            R"({"objects": [{"components": [{"type": "Spawner", "settings": {"words": [1]}}]}]})",
            "scenes/bad.json: objects[0].components[0].settings.words[0]: expected a string, got number 1"},
        BadFile{
            "dangling", R"({"objects": [{"components": [{"type": "Spawner", "Anchor": {"ref": "x"}}]}]})",
            "scenes/bad.json: objects[0].components[0].Anchor: dangling reference: no object with id 'x'"},
        BadFile{
            "missingComponent",
            R"({"objects": [{"id": "a", "components": [{"type": "Spawner", "recorder": {"ref": "a"}}]}]})",
            "scenes/bad.json: objects[0].components[0].recorder: object 'a' has no component Recorder"},
        BadFile{
            "assetOutside",
            R"({"objects": [{"components": [{"type": "Spawner", "text": "../secret.txt"}]}]})",
            "scenes/bad.json: objects[0].components[0].text: content path '../secret.txt' leaves the content "
            "folder"},
        BadFile{
            "assetAbsolute", R"({"objects": [{"components": [{"type": "Spawner", "text": "/etc/passwd"}]}]})",
            "scenes/bad.json: objects[0].components[0].text: content path '/etc/passwd' must be relative to "
            "the content folder"},
        BadFile{"assetMissing",
                R"({"objects": [{"components": [{"type": "Spawner", "text": "text/none.txt"}]}]})",
                "scenes/bad.json: objects[0].components[0].text: content file 'text/none.txt' not found"},
        BadFile{"eventMethod",
                R"({"objects": [{"id": "a", "components": [{"type": "Spawner",
                    "Said": [{"target": {"ref": "a", "component": "Spawner"}, "method": "shout"}]}]}]})",
                "scenes/bad.json: objects[0].components[0].Said[0].method: no method 'shout' on Spawner"},
        BadFile{"eventWithoutComponent",
                R"({"objects": [{"id": "a", "components": [{"type": "Spawner",
                    "Said": [{"target": {"ref": "a"}, "method": "shout"}]}]}]})",
                "scenes/bad.json: objects[0].components[0].Said[0].target: object 'a' has no component with "
                "method "
                "'shout'"},
        BadFile{"checkedValue",
                R"({"objects": [{"name": "Room", "children": [{"name": "Nest", "components": [
                    {"type": "Spawner", "count": -2}]}]}]})",
                "scenes/bad.json: objects[0] \"Room\".children[0] \"Nest\".components[0].count: Spawner on "
                "'Room/Nest': count must "
                "not be negative, got -2"},
        BadFile{"unknownLayer", R"({"objects": [{"layer": "Sky"}]})",
                "scenes/bad.json: objects[0].layer: no layer string \"Sky\" in content/project.json"},
        BadFile{"duplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                "scenes/bad.json: objects[1].id: id 'a' is used twice"},
        BadFile{"unknownSetting", R"({"settings": {"ambientIntensity": 1, "fog": true}, "objects": []})",
                "scenes/bad.json: settings.fog: unknown field of SceneSettings"},
        BadFile{"settingValue", R"({"settings": {"ambientIntensity": "dim"}, "objects": []})",
                "scenes/bad.json: settings.ambientIntensity: expected a number, got string \"dim\""},
        BadFile{"unknownObjectKey", R"({"objects": [{"colour": 1}]})",
                "scenes/bad.json: objects[0].colour: unknown key"},
        BadFile{"transformComponent", R"({"objects": [{"components": [{"type": "Transform"}]}]})",
                "scenes/bad.json: objects[0].components[0]: every object has its transform: use position, "
                "rotation and scale"},
        // Numbers no field can hold are refused, never wrapped or cast out of range.
        BadFile{"beyondDouble", R"({"objects": [{"name": "a", "position": [0, -1E400, 0]}]})",
                "scenes/bad.json:1:44: objects[0].position[1]: the number -1E400 is beyond the range of a "
                "double"},
        BadFile{
            "beyondDoubleInManyDigits", ("{\"objects\": [{\"layer\": " + std::string(400, '9') + "}]}"),
            "scenes/bad.json:1:24: objects[0].layer: the number 9999999999999999999999999999999999999999... "
            "is beyond the range of a double"},
        BadFile{
            "beyondFloat", R"({"objects": [{"components": [{"type": "Spawner", "rate": 1e39}]}]})",
            "scenes/bad.json: objects[0].components[0].rate: expected a number within the range of a float, "
            "got number 1e+39"},
        BadFile{"vectorBeyondFloat", R"({"objects": [{"scale": [1, 1, -4e38]}]})",
                "scenes/bad.json: objects[0].scale[2]: expected a number within the range of a float, got "
                "number -4e+38"},
        BadFile{
            "intAbove", R"({"objects": [{"components": [{"type": "Spawner", "count": 2147483648}]}]})",
            "scenes/bad.json: objects[0].components[0].count: expected a whole number from -2147483648 to "
            "2147483647, got number 2147483648"},
        BadFile{
            "intBelowAsFloat", R"({"objects": [{"components": [{"type": "Spawner", "count": -3e9}]}]})",
            "scenes/bad.json: objects[0].components[0].count: expected a whole number from -2147483648 to "
            "2147483647, got number -3000000000.0"},
        BadFile{
            "intFraction", R"({"objects": [{"components": [{"type": "Spawner", "count": 2.5}]}]})",
            "scenes/bad.json: objects[0].components[0].count: expected a whole number from -2147483648 to "
            "2147483647, got number 2.5"},
        BadFile{"layerBeyondInt", R"({"objects": [{"layer": 4294967296}]})",
                "scenes/bad.json: objects[0].layer: no layer number 4294967296 in content/project.json"},
        BadFile{
            "maskBeyond32Bits", R"({"objects": [{"components": [{"type": "Spawner", "mask": 4294967296}]}]})",
            "scenes/bad.json: objects[0].components[0].mask: expected a layer mask, a whole number from 0 to "
            "4294967295, got number 4294967296"},
        BadFile{"componentIndexBeyondInt",
                R"({"objects": [{"id": "a", "components": [{"type": "Recorder"},
                    {"type": "Spawner", "recorder": {"ref": "a", "index": 4294967296}}]}]})",
                "scenes/bad.json: objects[0].components[1].recorder: expected a component index (0, 1, ...), "
                "got number 4294967296"},
        // Nesting is limited in every part of a document, and the error names the depth and the path.
        BadFile{"deepChildren",
                ("{\"objects\": [" + repeat("{\"children\": [", 200) + "{}" + repeat("]}", 200) + "]}"),
                "scenes/bad.json:1:1792: objects[0].children[0].children[0]...(244 more)...children[0]."
                "children[0].children[0]: nested deeper than 256 levels"},
        BadFile{"deepValue", ("{\"settings\": {\"fog\": " + repeat("[", 60000) + repeat("]", 60000) + "}}"),
                "scenes/bad.json:1:276: settings.fog[0][0][0][0]...(244 more)...[0][0][0][0][0][0]: nested "
                "deeper than 256 levels"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(SceneFileValues, FloatsAreWrittenInTheirShortestForm) {
    AssetWorld w;
    WriteContext ctx{w.registry, nullptr};
    // Widened to a double, 0.1f is about 0.10000000149, and a plain conversion would print those
    // digits. The shortest form keeps only as many as are needed to read back the same float, so a
    // third becomes 0.33333334.
    EXPECT_EQ(Codec<float>::write(0.1f, ctx).dump(), "0.1");
    EXPECT_EQ(Codec<Vec3>::write(Vec3(0.8f, 1.0f / 3.0f, -2.5f), ctx).dump(), "[0.8,0.33333334,-2.5]");
}

TEST(SceneFileValues, ComponentsCopyAndDestroyThroughTheirHelpers) {
    AssetWorld w;
    Scene& scene = w.world.scenes().setActiveScene(SceneLoader(w.world).loadText(kScene, "scenes/test.json"));
    auto* s = scene.find("Root")->getComponent<Spawner>();
    // The second argument becomes the parent of the copy, here the transform of the very object
    // that asks for it.
    SceneObject* copy = s->instantiate(*s->Template, &s->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &s->transform());
    Ref<SceneObject> ref(copy);
    // After the step copy would be a dangling pointer, so the check goes through ref, which reads
    // empty once its object is destroyed.
    s->destroy(*copy);
    w.world.step();
    EXPECT_FALSE(ref);
}

TEST(SceneFileValues, NestingUpToTheLimitIsRead) {
    const int limit = kMaxJsonDepth;
    EXPECT_NO_THROW(parseJsonText(repeat("[", limit) + repeat("]", limit), "deep.json"));
    EXPECT_THROW(parseJsonText(repeat("[", limit + 1) + repeat("]", limit + 1), "deep.json"), LoadError);
    // Brackets inside strings are text, not nesting.
    EXPECT_NO_THROW(parseJsonText("[\"" + repeat("[", 2 * limit) + "\\\"[\"]", "deep.json"));
}
