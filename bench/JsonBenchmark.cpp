// The JSON tree beside RapidJSON on a term-database-shaped document of about
// 20 MB: parsing, freeing the tree, the compact dump, and the memory the tree
// holds (as a multiple of the text's size, counter "memory_per_text_byte").

#include "json11.hpp"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <malloc.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace
{

// Compares two JSON libraries on one generated text, which termDatabase builds on first use and
// keeps for the whole process. The two parse helpers check their result and throw, so a failed
// read is never reported as a fast one. The free, dump and memory benchmarks start from the trees
// these helpers return. Each benchmark calls termDatabase before its loop, which keeps the cost of
// generating the text out of the figures.
constexpr int kTermCount = 80'000;

// Both length limits are inclusive. The length is drawn before the letters, so changing either
// range shifts every later draw from the shared generator and with it the whole document.
std::string randomWord(std::mt19937& random, int minLength, int maxLength)
{
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::string word(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : word)
        c = static_cast<char>(letter(random));
    return word;
}

// A term's identifier: "T" and the number.
std::string termIdentifier(int number)
{
    std::string identifier = "T";
    identifier += std::to_string(number);
    return identifier;
}

// Words of 2 to 10 letters are joined by single spaces, with none at the ends: two words give 5 to
// 21 characters, eighteen give 53 to 197. Zero words give an empty string.
std::string randomPhrase(std::mt19937& random, int words)
{
    std::string phrase;
    for (int i = 0; i < words; ++i)
    {
        if (i)
            phrase += ' ';
        phrase += randomWord(random, 2, 10);
    }
    return phrase;
}

// Terms with an identifier, a name, synonyms, parents, a definition, a weight,
// a visibility flag and a region number, in one object under "terms".
std::string const& termDatabase()
{
    static std::string const text = []
    {
        // The fixed seed gives both libraries, and repeated runs with the same standard library,
        // the same text.
        std::mt19937 random(7);
        std::uniform_real_distribution<double> weight(0, 1);
        std::uniform_int_distribution<int> region(0, 400);
        json11::Json::array terms;
        for (int i = 0; i < kTermCount; ++i)
        {
            json11::Json::array synonyms;
            // Counting down to zero inclusive gives one to three synonyms: i = 5 starts at s = 2
            // and adds three.
            for (int s = i % 3; s >= 0; --s)
                synonyms.push_back(randomPhrase(random, 2));
            // The fields vary with i so that the parsers meet strings, numbers, booleans, nulls
            // and mixed arrays. For i = 45 the parents are "T100006" and the number 1, visible is
            // false, and the note is the string whose quotes and newline need escaping; for i = 46
            // the note is null.
            terms.push_back(json11::Json::object{
                {"id", termIdentifier(100000 + i)},
                {"name", randomPhrase(random, 2)},
                {"synonyms", synonyms},
                {"parents", json11::Json::array{termIdentifier(100000 + i / 7), i % 11}},
                {"definition", randomPhrase(random, 18)},
                {"weight", weight(random)},
                {"visible", i % 5 != 0},
                {"region", region(random)},
                {"note", i % 9 == 0 ? json11::Json("caf\xc3\xa9 \"quoted\"\n") : json11::Json()},
            });
        }
        return json11::Json(json11::Json::object{{"version", 3}, {"terms", terms}}).dump();
    }();
    return text;
}

std::size_t heapInUse()
{
    // The fields of mallinfo2 are size_t, where those of the older mallinfo are int and wrap on
    // large heaps.
    return mallinfo2().uordblks;
}

void reportText(benchmark::State& state)
{
    // The rate is based on the length of the source text for dumps as well as parses, so the
    // figures of both libraries share one measure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * termDatabase().size()));
}

json11::Json parseJson11()
{
    std::string err;
    json11::Json value = json11::Json::parse(termDatabase(), err);
    // The term count is checked besides the error text, so a document that parses but lacks terms
    // also fails.
    if (!err.empty() || value["terms"].array_items().size() != kTermCount)
        throw std::runtime_error("json11 did not read the document: " + err);
    return value;
}

std::unique_ptr<rapidjson::Document> parseRapidJson()
{
    // A rapidjson::Document cannot be copied; holding it by pointer also lets the free benchmark
    // choose the exact moment of its destruction.
    auto document = std::make_unique<rapidjson::Document>();
    document->Parse(termDatabase().data(), termDatabase().size());
    // The parse error must be tested first: after a failed parse the document need not be an
    // object, and looking up "terms" in it would trip RapidJSON's assertion.
    if (document->HasParseError() || (*document)["terms"].Size() != kTermCount)
        throw std::runtime_error("RapidJSON did not read the document");
    return document;
}

void BM_Json11Parse(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    // The returned tree is a temporary that dies at the end of this statement, so the time covers
    // parsing, the checks and freeing the tree. The RapidJSON counterpart is timed the same way.
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson11());
    reportText(state);
}

void BM_RapidJsonParse(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    for (auto _ : state)
        benchmark::DoNotOptimize(parseRapidJson());
    reportText(state);
}

void BM_Json11Free(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    for (auto _ : state)
    {
        state.PauseTiming();
        auto value = std::make_unique<json11::Json>(parseJson11());
        state.ResumeTiming();
        // Only this release is timed; the parse that made the tree ran while the clock was
        // stopped.
        value.reset();
    }
}

void BM_RapidJsonFree(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = parseRapidJson();
        state.ResumeTiming();
        document.reset();
    }
}

void BM_Json11Dump(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    json11::Json const value = parseJson11();
    for (auto _ : state)
    {
        // A new string each time means that growing the output buffer is part of the measured
        // dump, as it is with the new StringBuffer in the RapidJSON version.
        std::string out;
        value.dump(out);
        benchmark::DoNotOptimize(out.data());
    }
    reportText(state);
}

void BM_RapidJsonDump(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    auto const document = parseRapidJson();
    for (auto _ : state)
    {
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        document->Accept(writer);
        benchmark::DoNotOptimize(out.GetString());
    }
    reportText(state);
}

// Takes the heap's growth across one parse and divides it by the text's size: 60 MB for a 20 MB
// text gives 3. The caller must have built the text already, or its own allocation would fall
// between the two readings and be counted as part of the tree.
template <typename Parse>
void measureMemory(benchmark::State& state, Parse parse)
{
    double ratio = 0;
    for (auto _ : state)
    {
        std::size_t const before = heapInUse();
        auto tree = parse();
        // The second reading has to come while tree is still alive, since it is freed at the end
        // of the iteration.
        ratio = static_cast<double>(heapInUse() - before) / static_cast<double>(termDatabase().size());
        benchmark::DoNotOptimize(tree);
    }
    state.counters["memory_per_text_byte"] = ratio;
}

void BM_Json11Memory(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    measureMemory(state, parseJson11);
}

void BM_RapidJsonMemory(benchmark::State& state)
{
    termDatabase(); // made before timing starts
    measureMemory(state, parseRapidJson);
}

} // namespace

BENCHMARK(BM_Json11Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);
// The count is fixed because each iteration also needs a full untimed parse; left to choose, the
// library would run many of them to gather enough timed work.
BENCHMARK(BM_Json11Free)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RapidJsonFree)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Json11Dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonDump)->Unit(benchmark::kMillisecond);
// One iteration is enough, as the result is the counter and each pass would overwrite it.
BENCHMARK(BM_Json11Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RapidJsonMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
