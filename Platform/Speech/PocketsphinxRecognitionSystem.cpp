#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <malloc.h>
#include <pocketsphinx.h>
#include <pthread.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <thread>
#include <utility>

namespace quillotte::platform {

namespace fs = std::filesystem;

namespace {

AnyError recognizerError(long code, std::string text) {
    return AnyError::foreign("quillotte.Recognizer", code, std::move(text));
}

const char* const kPhones[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D", "DH", "EH", "ER", "EY",
                               "F",  "G",  "HH", "IH", "IY", "JH", "K",  "L",  "M", "N",  "NG", "OW", "OY",
                               "P",  "R",  "S",  "SH", "T",  "TH", "UH", "UW", "V", "W",  "Y",  "Z",  "ZH"};

bool fileStartsWith(const fs::path& path, std::string_view prefix) {
    std::ifstream in(path, std::ios::binary);
    std::string head(prefix.size(), '\0');
    in.read(head.data(), std::streamsize(head.size()));
    return in.gcount() == std::streamsize(prefix.size()) && head == prefix;
}

fs::path acousticOf(const fs::path& folder) { return folder / "en-us"; }
fs::path lmOf(const fs::path& folder) { return folder / "en-us.lm.bin"; }
fs::path dictOf(const fs::path& folder) { return folder / "cmudict-en-us.dict"; }

// What keeps the folder's model from loading: a file missing or damaged.
std::optional<std::string> modelProblem(const fs::path& folder) {
    std::error_code ec;
    const fs::path required[] = {acousticOf(folder) / "mdef",
                                 acousticOf(folder) / "means",
                                 acousticOf(folder) / "variances",
                                 acousticOf(folder) / "transition_matrices",
                                 acousticOf(folder) / "feat.params",
                                 lmOf(folder),
                                 dictOf(folder)};
    for (const fs::path& file : required) {
        if (!fs::is_regular_file(file, ec))
            return "the speech model file " + file.string() + " is missing (install the package pocketsphinx-en-us)";
        if (fs::file_size(file, ec) == 0 || ec) return "the speech model file " + file.string() + " is damaged (empty)";
    }
    if (!fileStartsWith(acousticOf(folder) / "mdef", "BMDF") && !fileStartsWith(acousticOf(folder) / "mdef", "0.3"))
        return "the speech model file " + (acousticOf(folder) / "mdef").string() + " is damaged";
    if (!fileStartsWith(lmOf(folder), "Trie Language Model") && !fileStartsWith(lmOf(folder), "\\data\\"))
        return "the speech model file " + lmOf(folder).string() + " is damaged";
    return std::nullopt;
}

// The decoder's running cepstral mean, and how many frames it was learned
// from (none when it still holds the acoustic model's starting guess).
struct CepstralMean {
    std::vector<float> values;
    int frames = 0;
};

CepstralMean cepstralMeanOf(ps_decoder_t* ps) {
    cmn_t* cmn = ps_get_feat(ps)->cmn_struct;
    CepstralMean mean{std::vector<float>(std::size_t(cmn->veclen)), cmn->nframe};
    cmn_live_get(cmn, mean.values.data());
    return mean;
}

bool setCepstralMean(ps_decoder_t* ps, const std::vector<float>& values) {
    cmn_t* cmn = ps_get_feat(ps)->cmn_struct;
    if (values.size() != std::size_t(cmn->veclen)) return false;
    cmn_live_set(cmn, values.data());
    return true;
}

// Below this a block of 10 ms is digital silence (a muted or idle source
// gives zeros, or a step or two of dither), not the sound of a room: it
// says nothing of the microphone, and the voice detector may even take it
// for speech.
constexpr int nearZero = 4;

bool isNearZero(std::span<const std::int16_t> block) {
    return std::all_of(block.begin(), block.end(), [](std::int16_t s) { return std::abs(int(s)) <= nearZero; });
}

// The cepstral mean of the speech of a session's first utterance, heard
// through a front end set up as the decoder's (its voice detector keeps
// the speech frames, as the decoder's does when it learns), over every
// block of 10 ms that is not digital silence. The utterance is over when
// the detector hears the pause after it, or after half a second of digital
// silence (which the detector is never given).
class OpeningMean {
public:
    static std::unique_ptr<OpeningMean> make(ps_decoder_t* ps) {
        fe_t* fe = fe_init_auto_r(cmd_ln_retain(ps_get_config(ps)));
        if (!fe) return nullptr;
        if (fe_start_utt(fe) < 0) {
            fe_free(fe);
            return nullptr;
        }
        return std::unique_ptr<OpeningMean>(new OpeningMean(fe));
    }
    ~OpeningMean() {
        ckd_free_2d(cepstra_);
        fe_free(fe_);
    }
    OpeningMean(const OpeningMean&) = delete;
    OpeningMean& operator=(const OpeningMean&) = delete;

    void hear(std::span<const std::int16_t> block) {
        if (isNearZero(block)) {
            if (frames_ > 0 && ++silentBlocks_ >= pauseBlocks) over_ = true;
            return;
        }
        silentBlocks_ = 0;
        const std::int16_t* at = block.data();
        std::size_t left = block.size();
        while (left > 0) {
            int32 count = rows;
            if (fe_process_frames(fe_, &at, &left, cepstra_, &count, nullptr) < 0) return;
            for (int32 f = 0; f < count; ++f) add(cepstra_[f]);
            if (fe_get_vad_state(fe_))
                inSpeech_ = true;
            else if (inSpeech_ && frames_ > 0)
                over_ = true;
            if (count == 0 && left > 0) break;
        }
    }

    int frames() const { return frames_; }
    bool speechIsOver() const { return over_; }
    std::vector<float> mean() const {
        std::vector<float> values(sums_.size());
        for (std::size_t i = 0; i < sums_.size(); ++i) values[i] = float(sums_[i] / std::max(1, frames_));
        return values;
    }

private:
    explicit OpeningMean(fe_t* fe)
        : fe_(fe), sums_(std::size_t(fe_get_output_size(fe))),
          cepstra_(static_cast<mfcc_t**>(ckd_calloc_2d(rows, sums_.size(), sizeof(mfcc_t)))) {}
    static constexpr int32 rows = 8;

    void add(const mfcc_t* cepstrum) {
        for (std::size_t i = 0; i < sums_.size(); ++i) sums_[i] += double(cepstrum[i]);
        ++frames_;
    }

    // The decoder's own pause (its voice detector's default), in blocks.
    static constexpr int pauseBlocks = 50;

    fe_t* fe_;
    std::vector<double> sums_;
    int frames_ = 0;
    bool inSpeech_ = false;
    bool over_ = false;
    int silentBlocks_ = 0;
    mfcc_t** cepstra_;
};

// A mean as kept in its file: the acoustic model's folder on the first line
// (a mean belongs to the front end it was learned through), the values on
// the second. The energy term of real speech lies far above zero and the
// others within a few dozen of it; anything else is a damaged file.
std::optional<std::vector<float>> readMean(const fs::path& file, const fs::path& acoustic) {
    std::ifstream in(file);
    std::string model, line;
    if (!std::getline(in, model) || model != acoustic.string() || !std::getline(in, line)) return std::nullopt;
    std::istringstream fields(line);
    std::vector<float> values;
    std::string field;
    while (fields >> field) {
        char* end = nullptr;
        const float value = std::strtof(field.c_str(), &end);
        if (end != field.c_str() + field.size() || !std::isfinite(value)) return std::nullopt;
        if (values.empty() ? !(value > 0 && value < 200) : std::abs(value) > 100) return std::nullopt;
        values.push_back(value);
    }
    if (values.size() != 13) return std::nullopt;
    return values;
}

// Written to a file beside it and moved into place, so that a reader finds
// the old mean or the new one, never half of one.
void writeMean(const fs::path& file, const fs::path& acoustic, const std::vector<float>& values) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << acoustic.string() << '\n' << std::setprecision(9);
        for (std::size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
        out << '\n';
        if (!out.flush()) {
            fs::remove(temporary, ec);
            return;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) fs::remove(temporary, ec);
}

// Decoders of this process made and not yet freed.
std::atomic<std::int64_t> decodersAlive{0};
// Told each time decoders are freed, to a test waiting for a count.
std::mutex decodersMutex;
std::condition_variable decodersFreed;

void noteFreed(std::int64_t count) {
    {
        std::lock_guard lock(decodersMutex);
        decodersAlive.fetch_sub(count);
    }
    decodersFreed.notify_all();
}

void freeDecoder(ps_decoder_t* ps) {
    ps_free(ps);
    noteFreed(1);
}

// The search a stock decoder starts with (the name pocketsphinx gives the
// one it makes of "-lm").
constexpr const char* stockSearch = "_default";

// A decoder of the folder's stock model, or none with the reason. Its
// n-gram model is the process's one copy, which the clean-up reads too, or
// with `ownWords` a copy of its own (for a decoder that adds words to it).
ps_decoder_t* loadStock(const fs::path& folder, std::string& failure, bool ownWords = false) {
    cmd_ln_t* config =
        ownWords ? cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticOf(folder).c_str(), "-lm",
                               lmOf(folder).c_str(), "-dict", dictOf(folder).c_str(), "-logfn", "/dev/null", nullptr)
                 : cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acousticOf(folder).c_str(), "-dict",
                               dictOf(folder).c_str(), "-logfn", "/dev/null", nullptr);
    if (!config) {
        failure = "the recogniser's settings were refused";
        return nullptr;
    }
    ps_decoder_t* ps = ps_init(config);
    cmd_ln_free_r(config);
    if (ps) decodersAlive.fetch_add(1);
    if (ownWords && ps) return ps;
    const auto words = ps ? PocketsphinxNgramModel::shared(folder) : nullptr;
    if (ps && words) {
        const auto lock = words->lock();
        if (ps_set_lm(ps, stockSearch, words->model()) >= 0 && ps_set_search(ps, stockSearch) >= 0) return ps;
    }
    if (ps) {
        const auto lock = words ? words->lock() : std::unique_lock<std::mutex>();
        freeDecoder(ps);
    }
    failure = "the speech model in " + folder.string() + " would not load";
    return nullptr;
}

// The stock decoder loaded ahead of the first system that needs one. It is
// never destroyed: its thread may still be loading when the program ends.
struct LoadedAhead {
    std::mutex mutex;
    std::condition_variable loaded;
    std::optional<fs::path> folder;
    bool finished = false;
    ps_decoder_t* decoder = nullptr;

    static LoadedAhead& shared() {
        static LoadedAhead* const ahead = new LoadedAhead;
        return *ahead;
    }

    // The decoder loaded ahead for the folder, once; none when nothing was
    // loaded ahead for it or the load failed.
    ps_decoder_t* take(const fs::path& of) {
        std::unique_lock lock(mutex);
        if (folder != of) return nullptr;
        loaded.wait(lock, [this] { return finished; });
        return std::exchange(decoder, nullptr);
    }
};

} // namespace

void PocketsphinxRecognitionSystem::loadStockModelAhead(fs::path modelFolder) {
    if (modelFolder.empty()) modelFolder = defaultModelFolder();
    LoadedAhead& ahead = LoadedAhead::shared();
    {
        std::lock_guard lock(ahead.mutex);
        if (ahead.folder) return;
        ahead.folder = modelFolder;
    }
    // A model that would not load is left to the first recogniser, which says why.
    if (modelProblem(modelFolder)) {
        {
            std::lock_guard lock(ahead.mutex);
            ahead.finished = true;
        }
        ahead.loaded.notify_all();
        return;
    }
    std::thread([&ahead, modelFolder] {
        std::string failure;
        ps_decoder_t* ps = loadStock(modelFolder, failure);
        {
            std::lock_guard lock(ahead.mutex);
            ahead.decoder = ps;
            ahead.finished = true;
        }
        ahead.loaded.notify_all();
    }).detach();
}

struct PocketsphinxRecognitionSystem::Impl {
    // Which model files a decoder was made for: the model (its files) and
    // the version of them (weight and file time).
    struct Key {
        std::string model;
        std::string version;
        friend bool operator==(const Key&, const Key&) = default;
    };

    fs::path folder;
    fs::path learnedMeanFile;
    std::mutex mutex;
    // The cepstral mean last learned per microphone (or read from its
    // file), which every session on that microphone starts from; the
    // microphones whose file was read.
    std::map<std::string, std::vector<float>> learnedMeans;
    std::set<std::string> read;
    // One idle decoder per model, of the version last asked for; a decoder
    // holds about 150 MB, so one of an older version is freed, not kept.
    std::map<std::string, std::pair<std::string, ps_decoder_t*>> idle;
    // The version last asked for, per model.
    std::map<std::string, std::string> current;
    // The words of the phrases' search a decoder holds (built once, since
    // building it costs about half a second; the phrases change seldom).
    std::map<ps_decoder_t*, std::vector<std::string>> phraseWords;

    std::optional<std::vector<std::string>> phraseWordsOf(ps_decoder_t* ps) {
        std::lock_guard lock(mutex);
        const auto found = phraseWords.find(ps);
        if (found == phraseWords.end()) return std::nullopt;
        return found->second;
    }
    void setPhraseWords(ps_decoder_t* ps, std::optional<std::vector<std::string>> words) {
        std::lock_guard lock(mutex);
        if (words)
            phraseWords[ps] = std::move(*words);
        else
            phraseWords.erase(ps);
    }

    ~Impl() {
        std::vector<ps_decoder_t*> decoders;
        for (auto& [model, entry] : idle) decoders.push_back(entry.second);
        freeDecoders(words(), decoders);
        // The decoders still waiting to be freed go now, with their thread.
        std::thread releaser;
        {
            std::lock_guard lock(releaseMutex);
            releaseStopping = true;
            releaser = std::move(releaseThread);
        }
        releaseWake.notify_all();
        if (releaser.joinable()) releaser.join();
    }

    // The n-gram model every decoder of the folder searches with. Whatever
    // a decoder does may score with it, so every call into one holds its
    // lock. There is one whenever there is a decoder.
    std::shared_ptr<PocketsphinxNgramModel> words() const { return PocketsphinxNgramModel::shared(folder); }

    fs::path acoustic() const { return acousticOf(folder); }
    fs::path lm() const { return lmOf(folder); }
    fs::path dict() const { return dictOf(folder); }

    static Key key(const RecognizerSetup& setup) {
        if (!setup.customLanguage) return {"stock", ""};
        std::error_code ec;
        const auto stamp = fs::last_write_time(setup.customLanguage->languageModel, ec);
        std::ostringstream version;
        version << setup.customLanguage->weight.value_or(-1) << '|' << stamp.time_since_epoch().count();
        return {setup.customLanguage->languageModel.string() + '|' +
                    (setup.customLanguage->vocabulary ? setup.customLanguage->vocabulary->string() : ""),
                version.str()};
    }

    // An idle decoder for the key, or none; the key becomes its model's
    // current version, and an idle decoder of an older one goes. Returns the
    // decoders to free once the lock is let go.
    ps_decoder_t* take(const Key& key, std::vector<ps_decoder_t*>& stale) {
        std::lock_guard lock(mutex);
        current[key.model] = key.version;
        auto found = idle.find(key.model);
        if (found == idle.end()) return nullptr;
        ps_decoder_t* ps = found->second.second;
        const bool same = found->second.first == key.version;
        idle.erase(found);
        if (same) return ps;
        stale.push_back(ps);
        return nullptr;
    }

    // A decoder whose recogniser is done: kept when it is of its model's
    // current version and none is idle yet, else freed. What it learned
    // of the microphone is kept first.
    void giveBack(const Key& key, ps_decoder_t* ps, const std::optional<std::string>& heardMicrophone) {
        if (heardMicrophone) keepLearnedMean(*heardMicrophone, ps);
        {
            std::lock_guard lock(mutex);
            if (current[key.model] == key.version && !idle.contains(key.model)) {
                idle.emplace(key.model, std::pair{key.version, ps});
                return;
            }
        }
        releaseLater({ps});
    }

    // Freeing a decoder and trimming the heap takes tens of milliseconds and
    // holds the allocator's locks while it trims, so it never runs on the
    // caller's thread: a recogniser ends inside a dictation's finish, where
    // the user waits for the text (the first dictation after start, whose
    // recogniser was loaded beside the warm-up's, would pay for it). A
    // thread of its own frees them a moment later, when that dictation has
    // landed. What is known of them is forgotten at once, before their
    // addresses can be used again.
    // The system's own thread does it, and the system frees what is still
    // waiting when it goes, so no decoder outlives it.
    void releaseLater(std::vector<ps_decoder_t*> decoders) {
        if (decoders.empty()) return;
        forget(decoders);
        const auto due = std::chrono::steady_clock::now() + surplusReleaseDelay;
        {
            std::lock_guard lock(releaseMutex);
            for (ps_decoder_t* ps : decoders) releasing.push_back({due, ps, words()});
            if (!releaseThread.joinable()) releaseThread = std::thread([this] { freeWhenDue(); });
        }
        releaseWake.notify_all();
    }
    static constexpr std::chrono::seconds surplusReleaseDelay{2};

    struct Releasing {
        std::chrono::steady_clock::time_point due;
        ps_decoder_t* ps = nullptr;
        std::shared_ptr<PocketsphinxNgramModel> words;
    };
    std::mutex releaseMutex;
    std::condition_variable releaseWake;
    // In the order they are due.
    std::deque<Releasing> releasing;
    bool releaseStopping = false;
    std::thread releaseThread;

    void freeWhenDue() {
        pthread_setname_np(pthread_self(), "decoder-release");
        std::unique_lock lock(releaseMutex);
        for (;;) {
            releaseWake.wait(lock, [this] { return releaseStopping || !releasing.empty(); });
            if (releasing.empty()) return;
            const auto due = releasing.front().due;
            releaseWake.wait_until(lock, due, [this] { return releaseStopping; });
            std::vector<Releasing> now;
            const auto at = std::chrono::steady_clock::now();
            while (!releasing.empty() && (releaseStopping || releasing.front().due <= at)) {
                now.push_back(std::move(releasing.front()));
                releasing.pop_front();
            }
            lock.unlock();
            for (const Releasing& r : now) freeDecoders(r.words, {r.ps});
            lock.lock();
        }
    }

    void release(const std::vector<ps_decoder_t*>& decoders) {
        if (decoders.empty()) return;
        forget(decoders);
        freeDecoders(words(), decoders);
    }

    void forget(const std::vector<ps_decoder_t*>& decoders) {
        std::lock_guard lock(mutex);
        for (ps_decoder_t* ps : decoders) phraseWords.erase(ps);
    }

    static void freeDecoders(const std::shared_ptr<PocketsphinxNgramModel>& words,
                             const std::vector<ps_decoder_t*>& decoders) {
        if (decoders.empty()) return;
        {
            const auto lock = words ? words->lock() : std::unique_lock<std::mutex>();
            for (ps_decoder_t* ps : decoders) ps_free(ps);
        }
        // Most of a decoder lives in small blocks that the allocator would
        // otherwise keep for the process.
        malloc_trim(0);
        // Counted as freed once the memory is given back.
        noteFreed(static_cast<std::int64_t>(decoders.size()));
    }

    // The file a microphone's mean is kept in: the default input's in the
    // file as named, another microphone's beside it, its id spelt out in
    // letters, digits and escapes.
    fs::path meanFileOf(const std::string& microphone) const {
        if (learnedMeanFile.empty() || microphone.empty()) return learnedMeanFile;
        std::string name = learnedMeanFile.filename().string() + ".";
        for (const unsigned char c : microphone) {
            if (std::isalnum(c) || c == '.' || c == '_' || c == '-')
                name += char(c);
            else
                name += fmt::format("%{:02X}", c);
        }
        // Long ids are cut and told apart by a digest of the whole.
        if (name.size() > 200)
            name = name.substr(0, 180) + fmt::format("~{:016x}", std::hash<std::string>{}(microphone));
        return learnedMeanFile.parent_path() / name;
    }

    void keepLearnedMean(const std::string& microphone, ps_decoder_t* ps) {
        CepstralMean mean = cepstralMeanOf(ps);
        if (mean.frames <= 0) return;
        {
            std::lock_guard lock(mutex);
            read.insert(microphone);
            auto& kept = learnedMeans[microphone];
            if (kept == mean.values) return;
            kept = mean.values;
        }
        if (const fs::path file = meanFileOf(microphone); !file.empty()) writeMean(file, acoustic(), mean.values);
    }

    // The mean last learned for the microphone (or read from its file).
    std::optional<std::vector<float>> seedMean(const std::string& microphone) {
        std::lock_guard lock(mutex);
        if (!read.contains(microphone)) {
            read.insert(microphone);
            if (const fs::path file = meanFileOf(microphone); !file.empty())
                if (auto stored = readMean(file, acoustic())) learnedMeans[microphone] = std::move(*stored);
        }
        const auto found = learnedMeans.find(microphone);
        if (found == learnedMeans.end()) return std::nullopt;
        return found->second;
    }

    ps_decoder_t* load(const RecognizerSetup& setup, std::string& failure) {
        // A vocabulary adds its words to the decoder's n-gram model too, so
        // such a decoder has a model of its own: the shared one stays as the
        // clean-up and the other decoders read it.
        const bool ownWords = setup.customLanguage && setup.customLanguage->vocabulary;
        ps_decoder_t* ps = LoadedAhead::shared().take(folder);
        bool sharesWords = ps != nullptr;
        if (!ps) {
            ps = loadStock(folder, failure, ownWords);
            sharesWords = !ownWords;
        }
        if (!ps) return nullptr;
        if (!setup.customLanguage) return ps;
        const auto words = this->words();
        const auto lock = words->lock();
        if ((ownWords && sharesWords && !takeOwnModel(ps)) || !applyCustom(ps, *setup.customLanguage, failure)) {
            if (failure.empty()) failure = "the speech model in " + folder.string() + " would not load";
            freeDecoder(ps);
            return nullptr;
        }
        return ps;
    }

    // The decoder loaded ahead searches with the shared model; one given a
    // vocabulary takes a copy of its own.
    bool takeOwnModel(ps_decoder_t* ps) const {
        ngram_model_t* own = ngram_model_read(ps_get_config(ps), lm().c_str(), NGRAM_AUTO, ps_get_logmath(ps));
        const bool owned = own && ps_set_lm(ps, stockSearch, own) >= 0 && ps_set_search(ps, stockSearch) >= 0;
        if (own) ngram_model_free(own);
        return owned;
    }

    bool applyCustom(ps_decoder_t* ps, const CustomLanguageModelFiles& files, std::string& failure) {
        if (files.vocabulary) {
            std::ifstream vocab(*files.vocabulary);
            std::string line;
            while (std::getline(vocab, line)) {
                std::istringstream fields(line);
                std::string word, phone, phones;
                if (!(fields >> word)) continue;
                while (fields >> phone) phones += (phones.empty() ? "" : " ") + phone;
                if (phones.empty()) continue;
                if (char* known = ps_lookup_word(ps, word.c_str())) {
                    ckd_free(known);
                    continue;
                }
                ps_add_word(ps, word.c_str(), phones.c_str(), FALSE);
            }
        }
        ngram_model_t* base = ps_get_lm(ps, ps_get_search(ps));
        ngram_model_t* custom =
            ngram_model_read(ps_get_config(ps), files.languageModel.c_str(), NGRAM_AUTO, ps_get_logmath(ps));
        if (!base || !custom) {
            if (custom) ngram_model_free(custom);
            failure = "the custom language model " + files.languageModel.string() + " would not load";
            return false;
        }
        const double weight = files.weight.value_or(0.5);
        // The set takes references of its own to both models (and the
        // decoder one to the set): ours to the custom model and to the set
        // are let go here, the decoder's own model is not ours to let go.
        ngram_model_t* models[2] = {base, custom};
        char stockName[] = "stock";
        char customName[] = "custom";
        char* names[2] = {stockName, customName};
        const float32 weights[2] = {float32(1 - weight), float32(weight)};
        ngram_model_t* set = ngram_model_set_init(ps_get_config(ps), models, names, weights, 2);
        ngram_model_free(custom);
        if (!set) {
            failure = "the custom language model could not be combined with the stock one";
            return false;
        }
        const bool used = ps_set_lm(ps, "quillotte", set) >= 0 && ps_set_search(ps, "quillotte") >= 0;
        ngram_model_free(set);
        if (!used) {
            failure = "the custom language model could not be used";
            return false;
        }
        return true;
    }
};

namespace {

class PocketsphinxRecognizer final : public SpeechRecognizer {
public:
    PocketsphinxRecognizer(std::shared_ptr<PocketsphinxRecognitionSystem::Impl> system,
                           PocketsphinxRecognitionSystem::Impl::Key key, ps_decoder_t* ps, bool volatileResults,
                           std::string microphone)
        : system_(std::move(system)), words_(system_->words()), key_(std::move(key)), ps_(ps),
          volatile_(volatileResults), microphone_(std::move(microphone)) {
        const char* search = ps_get_search(ps_);
        baseSearch_ = search ? search : "";
    }

    // How much the phrases' model counts against the decoder's own.
    static constexpr double phraseWeight = 0.3;

    ~PocketsphinxRecognizer() override {
        {
            const auto lock = words_->lock();
            if (inUtterance_) ps_end_utt(ps_);
            // The decoder goes back to the pool as it came: without this session's phrases.
            useBaseSearch();
        }
        // Digital silence teaches nothing of the microphone (the decoder's
        // voice detector may have taken it for speech and learned from it),
        // nor does a session that never had the microphone's own mean (one
        // that heard no speech kept another's, or the model's guess).
        const bool learned = heardSound_ && meanIsOwn_;
        system_->giveBack(key_, ps_, learned ? std::optional<std::string>(microphone_) : std::nullopt);
    }

    // The phrases count for this session: their words that the decoder's
    // dictionary holds form a small model of their own, interpolated with
    // the decoder's model. Words it does not hold cannot be heard without a
    // pronunciation (the custom language model's vocabulary gives those) and
    // are left out. Blocks for about half a second when the words differ
    // from those the decoder was last given.
    tl::expected<void, AnyError> setContextualStrings(const std::vector<std::string>& phrases) override {
        phrases_ = phrases;
        const auto lock = words_->lock();
        return useContext();
    }

    // The words of the phrases the decoder can hear, lower-cased, each once.
    std::vector<std::string> contextWords() const {
        std::vector<std::string> words;
        for (const std::string& phrase : phrases_) {
            std::istringstream tokens(phrase);
            std::string token;
            while (tokens >> token) {
                const auto keep = [](unsigned char c) { return std::isalnum(c) || c == '\'' || c >= 0x80; };
                std::size_t begin = 0, end = token.size();
                while (begin < end && !keep(static_cast<unsigned char>(token[begin]))) ++begin;
                while (end > begin && !keep(static_cast<unsigned char>(token[end - 1]))) --end;
                std::string word = token.substr(begin, end - begin);
                for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (word.empty() || std::find(words.begin(), words.end(), word) != words.end()) continue;
                char* known = ps_lookup_word(ps_, word.c_str());
                if (!known) continue;
                ckd_free(known);
                words.push_back(std::move(word));
            }
        }
        return words;
    }

    void useBaseSearch() {
        if (!usingContext_) return;
        ps_set_search(ps_, baseSearch_.c_str());
        usingContext_ = false;
    }

    tl::expected<void, AnyError> useContext() {
        if (inUtterance_) return tl::unexpected(recognizerError(3, "phrases cannot change during an utterance"));
        const std::vector<std::string> words = contextWords();
        if (words.empty()) {
            useBaseSearch();
            return {};
        }
        if (system_->phraseWordsOf(ps_) == words) {
            if (ps_set_search(ps_, "phrases") < 0)
                return tl::unexpected(recognizerError(6, "the phrases' model could not be used"));
            usingContext_ = true;
            return {};
        }
        useBaseSearch();
        system_->setPhraseWords(ps_, std::nullopt);
        ngram_model_t* base = ps_get_lm(ps_, baseSearch_.c_str());
        if (!base) return tl::unexpected(recognizerError(6, "the recogniser has no language model to add phrases to"));
        // A unigram model of the phrases' words, all equally likely.
        std::string arpa = fmt::format("\\data\\\nngram 1={}\n\n\\1-grams:\n", words.size() + 2);
        const double logProbability = std::log10(1.0 / double(words.size() + 1));
        arpa += fmt::format("{:.4f} </s>\n-99 <s> 0\n", logProbability);
        for (const std::string& word : words) arpa += fmt::format("{:.4f} {} 0\n", logProbability, word);
        arpa += "\n\\end\\\n";
        std::string file = (fs::temp_directory_path() / "quillotte-phrases-XXXXXX").string();
        const int fd = ::mkstemp(file.data());
        if (fd < 0) return tl::unexpected(recognizerError(6, "the phrases' model could not be written"));
        const bool written = ::write(fd, arpa.data(), arpa.size()) == ssize_t(arpa.size());
        ::close(fd);
        ngram_model_t* phrases =
            written ? ngram_model_read(ps_get_config(ps_), file.c_str(), NGRAM_ARPA, ps_get_logmath(ps_)) : nullptr;
        ::unlink(file.c_str());
        if (!phrases) return tl::unexpected(recognizerError(6, "the phrases' model would not load"));
        ngram_model_t* models[2] = {base, phrases};
        char baseName[] = "base";
        char phrasesName[] = "phrases";
        char* names[2] = {baseName, phrasesName};
        const float32 weights[2] = {float32(1 - phraseWeight), float32(phraseWeight)};
        // As with the custom model: the set holds its own references.
        ngram_model_t* set = ngram_model_set_init(ps_get_config(ps_), models, names, weights, 2);
        ngram_model_free(phrases);
        if (!set)
            return tl::unexpected(recognizerError(6, "the phrases could not be combined with the language model"));
        const bool used = ps_set_lm(ps_, "phrases", set) >= 0 && ps_set_search(ps_, "phrases") >= 0;
        ngram_model_free(set);
        if (!used) {
            ps_set_search(ps_, baseSearch_.c_str());
            return tl::unexpected(recognizerError(6, "the phrases' model could not be used"));
        }
        usingContext_ = true;
        system_->setPhraseWords(ps_, words);
        return {};
    }

    tl::expected<void, AnyError> begin() override {
        const auto lock = words_->lock();
        if (ps_start_utt(ps_) < 0) return tl::unexpected(recognizerError(2, "the recogniser would not start"));
        inUtterance_ = true;
        utteranceStart_ = 0;
        samples_ = 0;
        lastPartial_.clear();
        heardFinal_ = false;
        heardSound_ = false;
        held_.clear();
        opening_.reset();
        // The microphone's own mean when one was learned; else the decoder
        // waits for the opening speech to give one before it decodes.
        const auto mean = system_->seedMean(microphone_);
        meanIsOwn_ = mean && setCepstralMean(ps_, *mean);
        if (!meanIsOwn_) opening_ = OpeningMean::make(ps_);
        return {};
    }

    tl::expected<void, AnyError> process(std::span<const std::int16_t> samples,
                                         std::vector<RecognizerResult>& results) override {
        if (!inUtterance_) return tl::unexpected(recognizerError(3, "no utterance is running"));
        const auto lock = words_->lock();
        for (std::size_t at = 0; at < samples.size() && !heardSound_; at += piece)
            heardSound_ = !isNearZero(samples.subspan(at, std::min(piece, samples.size() - at)));
        if (opening_) {
            held_.insert(held_.end(), samples.begin(), samples.end());
            for (std::size_t at = 0; at < samples.size(); at += piece)
                opening_->hear(samples.subspan(at, std::min(piece, samples.size() - at)));
            if (!opening_->speechIsOver() && opening_->frames() < longestOpening) return {};
            return decodeHeld(results);
        }
        return decode(samples, results);
    }

    tl::expected<void, AnyError> end(std::vector<RecognizerResult>& results) override {
        if (!inUtterance_) return {};
        const auto lock = words_->lock();
        if (opening_)
            if (auto decoded = decodeHeld(results); !decoded) return decoded;
        if (!inUtterance_) return {};
        return endUtterance(results, false);
    }

private:
    static double seconds(std::size_t samples) { return double(samples) / 16000.0; }
    static constexpr std::size_t piece = 160;
    // The most speech (frames of 10 ms) held back for the opening mean: a
    // longer first utterance is decoded from there with the mean of its
    // first three seconds, and the rest live, so a key that goes up at its
    // last word waits for about as much as in a later session. Three
    // seconds hear as well as a later session does (whose mean was learned
    // from the speaker's other utterances); two seconds or less heard
    // worse, and everything held waits for the key-up when the utterance
    // runs to it.
    static constexpr int longestOpening = 300;

    // The opening's mean becomes the decoder's (when it heard any speech),
    // and the audio held meanwhile is decoded with it.
    tl::expected<void, AnyError> decodeHeld(std::vector<RecognizerResult>& results) {
        const std::unique_ptr<OpeningMean> opening = std::move(opening_);
        if (opening->frames() > 0) meanIsOwn_ = setCepstralMean(ps_, opening->mean());
        const std::vector<std::int16_t> held = std::exchange(held_, {});
        return decode(held, results);
    }

    tl::expected<void, AnyError> decode(std::span<const std::int16_t> samples, std::vector<RecognizerResult>& results) {
        // The decoder's voice detector is asked after each frame's worth of
        // audio, so an utterance ends where the pause is heard, not at the
        // end of the buffer the pause falls in (up to a buffer later, which
        // left the utterance's final pass to the key-up whenever the pause
        // fell late in the buffer before it).
        for (std::size_t at = 0; at < samples.size(); at += piece) {
            const auto part = samples.subspan(at, std::min(piece, samples.size() - at));
            if (ps_process_raw(ps_, part.data(), part.size(), FALSE, FALSE) < 0)
                return tl::unexpected(recognizerError(4, "the recogniser failed on a block of audio"));
            samples_ += part.size();
            const bool inSpeech = ps_get_in_speech(ps_) != 0;
            if (inSpeech) heardSpeech_ = true;
            if (heardSpeech_ && !inSpeech) {
                // A pause: the utterance is over and its hypothesis final.
                if (auto ended = endUtterance(results, true); !ended) return ended;
            }
        }
        if (volatile_) {
            int32 score = 0;
            const char* hyp = ps_get_hyp(ps_, &score);
            const std::string text = hyp ? hyp : "";
            if (!text.empty() && text != lastPartial_) {
                lastPartial_ = text;
                results.push_back({spaced(text), false, seconds(utteranceStart_), seconds(samples_)});
            }
        }
        return {};
    }

    // pocketsphinx gives each utterance's words without the space that
    // parts them from the utterance before, and the session's texts are
    // joined as they come: a later utterance begins with a space.
    std::string spaced(const std::string& text) const {
        if (!heardFinal_ || text.front() == ' ') return text;
        return " " + text;
    }

    tl::expected<void, AnyError> endUtterance(std::vector<RecognizerResult>& results, bool restart) {
        ps_end_utt(ps_);
        inUtterance_ = false;
        heardSpeech_ = false;
        int32 score = 0;
        const char* hyp = ps_get_hyp(ps_, &score);
        const std::string text = hyp ? hyp : "";
        if (!text.empty()) {
            results.push_back({spaced(text), true, seconds(utteranceStart_), seconds(samples_)});
            heardFinal_ = true;
        }
        lastPartial_.clear();
        if (restart) {
            if (ps_start_utt(ps_) < 0) return tl::unexpected(recognizerError(2, "the recogniser would not start"));
            inUtterance_ = true;
            utteranceStart_ = samples_;
        }
        return {};
    }

    std::shared_ptr<PocketsphinxRecognitionSystem::Impl> system_;
    const std::shared_ptr<PocketsphinxNgramModel> words_;
    PocketsphinxRecognitionSystem::Impl::Key key_;
    ps_decoder_t* ps_;
    bool volatile_;
    bool inUtterance_ = false;
    bool heardSpeech_ = false;
    // A final result was given in this session.
    bool heardFinal_ = false;
    std::size_t utteranceStart_ = 0;
    std::size_t samples_ = 0;
    std::string lastPartial_;
    // Anything but digital silence was heard.
    bool heardSound_ = false;
    // The decoder holds this microphone's mean (stored, or taken from the
    // opening speech).
    bool meanIsOwn_ = false;
    // The opening, while the microphone's mean is still being taken from
    // it, and the audio held back from the decoder meanwhile.
    std::unique_ptr<OpeningMean> opening_;
    std::vector<std::int16_t> held_;
    std::string microphone_;
    std::vector<std::string> phrases_;
    // The search the decoder came with; the phrases' search is in use.
    std::string baseSearch_;
    bool usingContext_ = false;
};

} // namespace

fs::path PocketsphinxRecognitionSystem::defaultModelFolder() {
    if (const char* env = std::getenv("QUILLOTTE_POCKETSPHINX_MODEL"); env && *env) return env;
    return "/usr/share/pocketsphinx/model/en-us";
}

std::shared_ptr<PocketsphinxRecognitionSystem> PocketsphinxRecognitionSystem::make(fs::path modelFolder,
                                                                                   fs::path learnedMeanFile) {
    if (modelFolder.empty()) modelFolder = defaultModelFolder();
    return std::shared_ptr<PocketsphinxRecognitionSystem>(
        new PocketsphinxRecognitionSystem(std::move(modelFolder), std::move(learnedMeanFile)));
}

PocketsphinxRecognitionSystem::PocketsphinxRecognitionSystem(fs::path folder, fs::path learnedMeanFile)
    : d(std::make_shared<Impl>()) {
    d->folder = std::move(folder);
    d->learnedMeanFile = std::move(learnedMeanFile);
}

PocketsphinxRecognitionSystem::~PocketsphinxRecognitionSystem() = default;

std::int64_t PocketsphinxRecognitionSystem::decodersAliveForTesting() { return decodersAlive.load(); }

bool PocketsphinxRecognitionSystem::waitForDecodersAliveForTesting(std::int64_t count,
                                                                   std::chrono::milliseconds limit) {
    std::unique_lock lock(decodersMutex);
    return decodersFreed.wait_for(lock, limit, [count] { return decodersAlive.load() == count; });
}

std::optional<std::string> PocketsphinxRecognitionSystem::unavailabilityReason() const {
    return modelProblem(d->folder);
}

std::optional<std::string> PocketsphinxRecognitionSystem::supportedLocale(const std::string& identifier) const {
    std::string s = identifier;
    for (char& c : s)
        if (c == '-') c = '_';
    if (s == "en" || s == "en_US" || s.starts_with("en_US@") || s.starts_with("en_US.")) return "en_US";
    return std::nullopt;
}

std::vector<std::string> PocketsphinxRecognitionSystem::supportedLocales() const { return {"en_US"}; }

std::vector<std::string> PocketsphinxRecognitionSystem::installedLocales() const {
    if (unavailabilityReason()) return {};
    return {"en_US"};
}

AudioFormat PocketsphinxRecognitionSystem::analyzerFormat() const {
    return AudioFormat{AudioFormat::CommonFormat::int16, 16000, 1, false};
}

std::vector<std::string> PocketsphinxRecognitionSystem::supportedPhonemes(const std::string& locale) const {
    if (!supportedLocale(locale)) return {};
    return std::vector<std::string>(std::begin(kPhones), std::end(kPhones));
}

std::string PocketsphinxRecognitionSystem::recognizerBuild() const {
    return std::string("pocketsphinx ") + QUILLOTTE_POCKETSPHINX_VERSION + ", model " + d->folder.filename().string();
}

tl::expected<std::unique_ptr<SpeechRecognizer>, AnyError>
PocketsphinxRecognitionSystem::makeRecognizer(const RecognizerSetup& setup) {
    if (!supportedLocale(setup.locale)) return tl::unexpected(recognizerError(5, "the locale is not supported"));
    if (auto reason = unavailabilityReason()) return tl::unexpected(recognizerError(1, *reason));
    const Impl::Key key = Impl::key(setup);
    std::vector<ps_decoder_t*> stale;
    ps_decoder_t* ps = d->take(key, stale);
    d->release(stale);
    if (!ps) {
        std::string failure;
        ps = d->load(setup, failure);
        if (!ps) return tl::unexpected(recognizerError(1, failure));
    }
    return std::unique_ptr<SpeechRecognizer>(
        new PocketsphinxRecognizer(d, key, ps, setup.volatileResults, setup.microphone));
}

} // namespace quillotte::platform
