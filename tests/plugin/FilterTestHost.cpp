// Plays a photo host for the plug-in's tests: loads the module, keeps a
// document, and runs the selectors about, prepare, start, continue (twice) and
// finish on one data slot, as a host runs a filter. Prints the module's
// description, each selector's result and any recorded text; writes the
// document before and after.
//
//   zp_filter_testhost <module> [options]
//     --mode 1|3|10|11 --planes N --size WxH   the document (default RGB, 3 planes, 64x48)
//     --claim-size WxH      the record states this size; the document keeps its own
//     --mask L,T,R,B        a selection mask of 255 over the rectangle
//     --rect L,T,R,B        a rectangular selection without mask
//     --out-padding N       bytes added to each output row
//     --no-display-pixels   the host offers no displayPixels
//     --refuse-planes N     the host refuses a request of N planes
//     --fail-alloc          the host gives no memory
//     --play-info N         the descriptor's playInfo (default 0)
//     --action TEXT         the descriptor holds TEXT under 'aeSA'
//     --action-file FILE    the descriptor holds the file's text under 'aeSA'
//     --recorded FILE       any recorded text is also written to FILE
//     --smooth              the document holds gentle ramps, not the default noise
//     --abort-after MS      the user cancels that long after start
//     --input FILE --output FILE   the document's bytes before and after
#include "FilterHost.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

// The host's handles and descriptors.
struct FilterHandleRecord
{
    // Sized once when the handle is made and not resized after that, so the pointer from
    // lockHandle holds until the handle is disposed of.
    std::vector<char> bytes;
};
struct FilterDescriptorRecord
{
    // Ordered by key, so a reader meets the entries in rising key order and not in the order they
    // were put.
    std::map<uint32_t, std::string> texts;
};
struct FilterReadDescriptorRecord
{
    const FilterDescriptorRecord* descriptor;
    // getKey moves next onward and leaves current on the entry it just reported, which is the one
    // getText reads. Both refer into the descriptor, which must outlive the reader.
    std::map<uint32_t, std::string>::const_iterator next, current;
};
struct FilterWriteDescriptorRecord
{
    // Collects the texts until closeWriteDescriptor copies them out.
    FilterDescriptorRecord written;
};

namespace
{
    struct Options
    {
        std::string module;
        int mode = filterModeRGB;
        int planes = 3;
        int width = 64, height = 48;
        // Zero means that no other size is claimed and the record states the real one.
        int claimedWidth = 0, claimedHeight = 0;
        bool mask = false, rect = false;
        // Shared by --mask and --rect; if both are given, the later one sets the rectangle.
        FilterRect selection {};
        int outPadding = 0;
        bool displayPixels = true;
        // Compared with the planes of each request, so the default 0 refuses none that asks for at
        // least one plane.
        int refusePlanes = 0;
        bool failAlloc = false;
        int playInfo = 0;
        bool hasAction = false;
        std::string action;
        std::string recorded;
        bool smooth = false;
        // Negative means the user does not cancel; 0 cancels at the first question after start.
        long abortAfter = -1;
        std::string input, output;
    };

    // Kept at file scope, like the rest of the host's state, because the callbacks get no pointer
    // through which to reach it.
    Options options;

    // The document: rows without padding, planes interleaved.
    struct Document
    {
        int sampleBytes = 1;
        int pixelBytes = 3;
        std::vector<uint8_t> pixels;
        // One byte for each pixel, whatever the sample size, in rows of the document's width.
        std::vector<uint8_t> mask;
        int rowBytes() const { return options.width * pixelBytes; }
    } document;

    // The one record passed to every selector but about. The filter writes the rectangles and
    // planes it wants into it, and advanceState answers with pointers and row lengths.
    FilterRecord record {};
    // The filter holds bare pointers into these between calls, so they are refilled only inside
    // advanceState.
    std::vector<uint8_t> inBuffer, outBuffer, maskBuffer;
    // A copy of the output rectangle as it was when the buffer was handed out. By the next
    // advanceState the filter has already put its next request into the record.
    FilterRect pendingOut {};
    int pendingPixelBytes = 0;
    bool outPending = false;
    std::chrono::steady_clock::time_point startTime;

    // Right and bottom are exclusive: left 10 and right 30 make a width of 20.
    int rectWidth(const FilterRect& r)
    {
        return r.right - r.left;
    }
    int rectHeight(const FilterRect& r)
    {
        return r.bottom - r.top;
    }

    // Copies the last output buffer into the document, if there is one. Each row starts at a
    // multiple of the padded row length, so the padding itself is left behind, and planes that
    // were not requested keep their values.
    void commitOutput()
    {
        if (!outPending)
            return;
        // Cleared first, so one buffer is written back once.
        outPending = false;
        for (int y = 0; y < rectHeight(pendingOut); ++y)
            for (int x = 0; x < rectWidth(pendingOut); ++x)
                std::memcpy(document.pixels.data() + (pendingOut.top + y) * document.rowBytes() +
                                (pendingOut.left + x) * document.pixelBytes,
                            outBuffer.data() + y * record.outRowBytes + x * pendingPixelBytes,
                            size_t(pendingPixelBytes));
    }

    // Serves the filter's next request: takes back the previous output, then fills new input,
    // output and mask buffers from the document. Output reaches the document only here, so after
    // its last piece the filter has to call once more, with an empty input rectangle, for that
    // piece to count.
    int16_t advanceState()
    {
        // Must come before the buffers and outRowBytes are set anew, since it still needs the old
        // ones.
        commitOutput();
        record.inData = record.outData = record.maskData = nullptr;
        const FilterRect in = record.inRect;
        // An empty input rectangle means nothing more is wanted: the pointers stay null, no output
        // is pending, and the call succeeds.
        if (rectWidth(in) <= 0 || rectHeight(in) <= 0)
            return 0;
        // The refusal comes after the write-back, so what the filter did before is kept.
        if (record.planes == options.refusePlanes)
            return -30000;
        // Counts the planes requested, which may be fewer than the document has. With 3 of 4
        // planes at 8 bits, 3 bytes are copied while the document advances by 4.
        const int pixelBytes = record.planes * document.sampleBytes;
        const int rowLength = rectWidth(in) * pixelBytes;
        record.inRowBytes = rowLength;
        inBuffer.assign(size_t(rowLength) * size_t(rectHeight(in)), 0);
        for (int y = 0; y < rectHeight(in); ++y)
            for (int x = 0; x < rectWidth(in); ++x)
                std::memcpy(inBuffer.data() + y * rowLength + x * pixelBytes,
                            document.pixels.data() + (in.top + y) * document.rowBytes() +
                                (in.left + x) * document.pixelBytes,
                            size_t(pixelBytes));
        record.inData = inBuffer.data();
        const FilterRect out = record.outRect;
        // For 64 pixels of 3 bytes and a padding of 16 the row is 208 bytes, so a filter that
        // ignores outRowBytes puts its rows in the wrong place.
        record.outRowBytes = rectWidth(out) * pixelBytes + options.outPadding;
        // The padding keeps this value, while the pixels are overwritten by the loop below.
        outBuffer.assign(size_t(record.outRowBytes) * size_t(rectHeight(out)), 0xee);
        // The output starts as a copy of the document, so pixels the filter leaves alone come back
        // unchanged.
        for (int y = 0; y < rectHeight(out); ++y)
            for (int x = 0; x < rectWidth(out); ++x)
                std::memcpy(outBuffer.data() + y * record.outRowBytes + x * pixelBytes,
                            document.pixels.data() + (out.top + y) * document.rowBytes() +
                                (out.left + x) * document.pixelBytes,
                            size_t(pixelBytes));
        record.outData = outBuffer.data();
        pendingOut = out;
        pendingPixelBytes = pixelBytes;
        outPending = true;
        // The mask has a rectangle of its own, and its rows are packed without padding.
        if (record.haveMask)
        {
            const FilterRect m = record.maskRect;
            record.maskRowBytes = rectWidth(m);
            maskBuffer.assign(size_t(rectWidth(m)) * size_t(rectHeight(m)), 0);
            for (int y = 0; y < rectHeight(m); ++y)
                std::memcpy(maskBuffer.data() + y * rectWidth(m),
                            document.mask.data() + (m.top + y) * options.width + m.left, size_t(rectWidth(m)));
            record.maskData = maskBuffer.data();
        }
        return 0;
    }

    // Answers true once the given time has passed since startTime, which main sets just before the
    // start selector.
    int abortProc()
    {
        return options.abortAfter >= 0 &&
               std::chrono::steady_clock::now() - startTime >= std::chrono::milliseconds(options.abortAfter);
    }

    // Counted only to be printed at the end, so a caller can tell whether the filter reported
    // progress.
    int32_t progressCalls = 0;
    void progressProc(int32_t, int32_t)
    {
        ++progressCalls;
    }
    // Reports success and draws nothing; what matters to the filter is whether the record offers
    // it.
    int16_t displayPixels(const void*, const FilterRect*, int32_t, int32_t, void*)
    {
        return 0;
    }

    // The new bytes are all zero. Null is the answer under --fail-alloc and for a negative size; a
    // size of 0 gives a valid, empty handle.
    FilterHandle newHandle(int32_t size)
    {
        if (options.failAlloc || size < 0)
            return nullptr;
        return new FilterHandleRecord { std::vector<char>(size_t(size)) };
    }
    void disposeHandle(FilterHandle handle)
    {
        delete handle;
    }
    // Nothing moves the bytes, so locking only hands out their address and unlocking has nothing
    // to undo.
    char* lockHandle(FilterHandle handle, int)
    {
        return handle->bytes.data();
    }
    void unlockHandle(FilterHandle)
    {
    }
    int32_t getHandleSize(FilterHandle handle)
    {
        return int32_t(handle->bytes.size());
    }
    FilterHandleProcs handleProcs { newHandle, disposeHandle, lockHandle, unlockHandle, getHandleSize };

    FilterDescriptorRecord playedDescriptor;
    // Null until a write descriptor is closed. The host owns it: a later recording replaces it,
    // and main deletes the last one.
    FilterDescriptorRecord* recordedDescriptor = nullptr;

    // A host without an action passes a null descriptor, which gives a null reader. Otherwise
    // current starts at the end, and getKey must succeed before getText may be called.
    FilterReadDescriptor openReadDescriptor(FilterDescriptor descriptor, const uint32_t*)
    {
        if (descriptor == nullptr)
            return nullptr;
        return new FilterReadDescriptorRecord { descriptor, descriptor->texts.begin(), descriptor->texts.end() };
    }
    int16_t closeReadDescriptor(FilterReadDescriptor reader)
    {
        delete reader;
        return 0;
    }
    int getKey(FilterReadDescriptor reader, uint32_t* key, uint32_t* type, int32_t* flags)
    {
        // Returning 0 ends the filter's loop over the keys and leaves its three outputs untouched.
        if (reader->next == reader->descriptor->texts.end())
            return 0;
        reader->current = reader->next++;
        *key = reader->current->first;
        *type = filterTextType;
        *flags = 0;
        return 1;
    }
    // Hands out a fresh copy that the caller must dispose of. Its size is the exact length of the
    // text, with no closing zero, and --fail-alloc does not affect it.
    int16_t getText(FilterReadDescriptor reader, FilterHandle* text)
    {
        const std::string& value = reader->current->second;
        *text = new FilterHandleRecord { std::vector<char>(value.begin(), value.end()) };
        return 0;
    }
    FilterWriteDescriptor openWriteDescriptor()
    {
        return new FilterWriteDescriptorRecord;
    }
    // Ends the recording: the texts are copied into a descriptor the host keeps, the filter gets a
    // pointer to it, and the writer is gone afterwards.
    int16_t closeWriteDescriptor(FilterWriteDescriptor writer, FilterDescriptor* descriptor)
    {
        delete recordedDescriptor;
        recordedDescriptor = new FilterDescriptorRecord(writer->written);
        *descriptor = recordedDescriptor;
        delete writer;
        return 0;
    }
    // Copies the bytes, so the handle stays the caller's. A second text under the same key
    // replaces the first.
    int16_t putText(FilterWriteDescriptor writer, uint32_t key, FilterHandle text)
    {
        writer->written.texts[key] = std::string(text->bytes.begin(), text->bytes.end());
        return 0;
    }
    FilterReadDescriptorProcs readProcs { openReadDescriptor, closeReadDescriptor, getKey, getText };
    FilterWriteDescriptorProcs writeProcs { openWriteDescriptor, closeWriteDescriptor, putText };
    FilterDescriptorParameters descriptorParameters {};

    // The option gives left, top, right, bottom, but the record's type starts with top:
    // "10,5,30,25" becomes { 5, 10, 25, 30 }. Numbers that cannot be read stay 0.
    FilterRect parseRect(const char* text)
    {
        int l = 0, t = 0, r = 0, b = 0;
        std::sscanf(text, "%d,%d,%d,%d", &l, &t, &r, &b);
        return FilterRect { int16_t(t), int16_t(l), int16_t(b), int16_t(r) };
    }

    // Fills the options from the command line. False, for a missing module or an unknown flag,
    // makes main print the usage.
    bool parse(int argc, char** argv)
    {
        if (argc < 2)
            return false;
        options.module = argv[1];
        for (int i = 2; i < argc; ++i)
        {
            const std::string flag = argv[i];
            // Looks ahead without moving on; a flag at the very end gets an empty text.
            const char* value = i + 1 < argc ? argv[i + 1] : "";
            // Steps over the value as it hands it out. Flags that take none do not call it, so the
            // next argument is read as a flag.
            auto takes = [&]
            {
                ++i;
                return value;
            };
            if (flag == "--mode")
                options.mode = std::atoi(takes());
            else if (flag == "--planes")
                options.planes = std::atoi(takes());
            else if (flag == "--size")
                std::sscanf(takes(), "%dx%d", &options.width, &options.height);
            else if (flag == "--claim-size")
                std::sscanf(takes(), "%dx%d", &options.claimedWidth, &options.claimedHeight);
            else if (flag == "--mask")
                options.mask = true, options.selection = parseRect(takes());
            else if (flag == "--rect")
                options.rect = true, options.selection = parseRect(takes());
            else if (flag == "--out-padding")
                options.outPadding = std::atoi(takes());
            else if (flag == "--no-display-pixels")
                options.displayPixels = false;
            else if (flag == "--refuse-planes")
                options.refusePlanes = std::atoi(takes());
            else if (flag == "--fail-alloc")
                options.failAlloc = true;
            else if (flag == "--play-info")
                options.playInfo = std::atoi(takes());
            else if (flag == "--action")
                options.hasAction = true, options.action = takes();
            else if (flag == "--action-file")
            {
                // Binary, so the text reaches the filter byte for byte.
                std::ifstream in(takes(), std::ios::binary);
                options.hasAction = true;
                options.action.assign(std::istreambuf_iterator<char>(in), {});
            }
            else if (flag == "--recorded")
                options.recorded = takes();
            else if (flag == "--smooth")
                options.smooth = true;
            else if (flag == "--abort-after")
                options.abortAfter = std::atol(takes());
            else if (flag == "--input")
                options.input = takes();
            else if (flag == "--output")
                options.output = takes();
            else
                return false;
        }
        return true;
    }

    // The smooth document's sample at byte `i`: red rises across, green down,
    // blue across and down; any fourth plane is opaque. 8-bit scale.
    uint32_t smoothValue(size_t i)
    {
        const size_t pixel = i / size_t(document.pixelBytes);
        // The byte's place within the pixel, divided by the sample size: with 6 bytes a pixel,
        // byte 10 is in pixel 1 at offset 4, which is plane 2.
        const int plane = int(i % size_t(document.pixelBytes)) / document.sampleBytes;
        const int x = int(pixel % size_t(options.width)), y = int(pixel / size_t(options.width));
        // Rises from 40 to just under 200; at x = 32 of 64 it is 40 + 80 = 120.
        const uint32_t across = uint32_t(40 + 160 * x / options.width), down = uint32_t(40 + 160 * y / options.height);
        const uint32_t samples[] = { across, down, (across + down) / 2, 255 };
        const uint32_t value = samples[std::min(plane, 3)];
        // Scaled for 16-bit samples, where 255 becomes 32640 and so stays below the limit of 32768
        // that makeDocument applies.
        return document.sampleBytes == 1 ? value : value * 128;
    }

    // Builds the pixels and the mask from the options, so it has to run after parse and before any
    // selector.
    void makeDocument()
    {
        document.sampleBytes = options.mode == filterModeGray16 || options.mode == filterModeRGB48 ? 2 : 1;
        document.pixelBytes = options.planes * document.sampleBytes;
        document.pixels.resize(size_t(document.rowBytes()) * size_t(options.height));
        for (size_t i = 0; i < document.pixels.size(); i += size_t(document.sampleBytes))
        {
            // The noise depends on the byte's position alone, so equal options give equal
            // documents: byte 0 holds 0 and byte 1 holds 243.
            const auto value = options.smooth ? smoothValue(i) : uint32_t(i * 2654435761u >> 7);
            if (document.sampleBytes == 1)
                document.pixels[i] = uint8_t(value);
            else
            {
                // Keeps 16-bit samples within 0 to 32768, both included.
                const uint32_t sample = value % 32769;
                // The low byte goes first, the order in which a little-endian machine reads the
                // sample.
                document.pixels[i] = uint8_t(sample);
                document.pixels[i + 1] = uint8_t(sample >> 8);
            }
        }
        document.mask.assign(size_t(options.width) * size_t(options.height), 0);
        const FilterRect& s = options.selection;
        // With no selection given the rectangle is empty and the mask stays 0. It is filled for
        // --rect too, but then haveMask is 0 and advanceState does not pass it on.
        for (int y = s.top; y < s.bottom; ++y)
            for (int x = s.left; x < s.right; ++x)
                document.mask[size_t(y * options.width + x)] = 255;
    }

    // An empty path means the option was not given, and nothing is written.
    void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        if (!path.empty())
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
} // namespace

// Returns 2 for wrong arguments, 3 when the module or its two entry points cannot be had, and 0
// otherwise. An error from the filter itself does not change the exit code; it shows in the
// printed results.
int main(int argc, char** argv)
{
    if (!parse(argc, argv))
    {
        std::fprintf(stderr, "usage: zp_filter_testhost <module> [options]\n");
        return 2;
    }
    // RTLD_NOW resolves the functions at once, so a module that lacks one fails here with a
    // message and not in the middle of a selector.
    void* module = ::dlopen(options.module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
    {
        std::fprintf(stderr, "%s\n", ::dlerror());
        return 3;
    }
    using Main = void (*)(int16_t, void*, intptr_t*, int16_t*);
    using Describe = const FilterModuleDescription* (*)();
    auto pluginMain = reinterpret_cast<Main>(::dlsym(module, "PluginMain"));
    auto describe = reinterpret_cast<Describe>(::dlsym(module, "ZarnelloPluginDescription"));
    if (pluginMain == nullptr || describe == nullptr)
        return 3;
    const FilterModuleDescription* description = describe();
    std::printf("filter: %s in %s\n", description->menuName, description->category);

    makeDocument();
    // Written before the filter runs, as the same pixels are changed in place later.
    writeFile(options.input, document.pixels);
    record.abortProc = abortProc;
    record.progressProc = progressProc;
    record.advanceState = advanceState;
    // Null tells the filter that this host cannot display pixels.
    record.displayPixels = options.displayPixels ? displayPixels : nullptr;
    record.handleProcs = &handleProcs;
    if (options.hasAction)
        playedDescriptor.texts[filterActionKey] = options.action;
    // Without an action the descriptor is null, which openReadDescriptor answers with a null
    // reader.
    descriptorParameters = FilterDescriptorParameters { 1,           int16_t(options.playInfo),
                                                        1,           options.hasAction ? &playedDescriptor : nullptr,
                                                        &writeProcs, &readProcs };
    record.descriptorParameters = &descriptorParameters;
    // The point takes the height first. A claimed size changes only what the record says; the
    // document's buffers keep the real one.
    record.imageSize = options.claimedWidth > 0
                           ? FilterPoint { int16_t(options.claimedHeight), int16_t(options.claimedWidth) }
                           : FilterPoint { int16_t(options.height), int16_t(options.width) };
    record.planes = int16_t(options.planes);
    record.imageMode = int16_t(options.mode);
    record.haveMask = options.mask ? 1 : 0;
    record.filterRect = options.mask || options.rect
                            ? options.selection
                            : FilterRect { 0, 0, int16_t(options.height), int16_t(options.width) };

    // One slot for the whole run: what the filter stores here at one selector it finds again at
    // the next.
    intptr_t data = 0;
    int16_t result = 0;
    FilterAboutRecord about {};
    // About gets a record of its own kind, and its result is not looked at.
    pluginMain(filterSelectorAbout, &about, &data, &result);
    const int selectors[] = { filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                              filterSelectorContinue, filterSelectorFinish };
    // Indexed by the selector's number, hence the two empty names in front.
    const char* names[] = { "", "", "prepare", "start", "continue", "finish" };
    int filterResult = 0;
    for (int selector : selectors)
    {
        // After an error the continues are skipped, but start and finish are still sent.
        if (selector == filterSelectorContinue && filterResult != 0)
            continue;
        if (selector == filterSelectorStart)
            startTime = std::chrono::steady_clock::now();
        // Reset so that a selector that sets no result counts as a success.
        result = 0;
        pluginMain(int16_t(selector), &record, &data, &result);
        std::printf("%s: %d\n", names[selector], int(result));
        // Keeps the first error. The result of finish is printed on its own line but does not
        // enter this one.
        if (selector != filterSelectorFinish && filterResult == 0)
            filterResult = result;
    }
    std::printf("result: %d\n", filterResult);
    std::printf("progress calls: %d\n", int(progressCalls));
    // ECHILD means this process has no children at all. A child still running gives 0 and an ended
    // one not yet waited for gives its id; both print "some".
    std::printf("children left: %s\n", ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD ? "none" : "some");
    if (recordedDescriptor != nullptr && recordedDescriptor->texts.count(filterActionKey) != 0)
    {
        const std::string& recorded = recordedDescriptor->texts[filterActionKey];
        std::printf("recorded:\n%s\n", recorded.c_str());
        writeFile(options.recorded, std::vector<uint8_t>(recorded.begin(), recorded.end()));
    }
    // Holds only what advanceState wrote back; output still pending after finish is not in it.
    writeFile(options.output, document.pixels);
    // Whatever is left in the slot is taken for a handle made by newHandle, and the host frees it.
    if (data != 0)
        delete reinterpret_cast<FilterHandle>(data);
    delete recordedDescriptor;
    ::dlclose(module);
    return 0;
}
