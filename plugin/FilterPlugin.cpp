/*
 * Passes a photo host's image to another program through files and copies the answer into the
 * host's output buffer. PluginMain keeps the host's record and result pointer in the one
 * PluginModule, locks the globals block in the host's data slot and branches on the selector.
 * Start requests the pixels, writes the image file and then the flag file, and waits in a dialog;
 * continue takes the answer if the done file exists; finish removes the files and records the
 * settings text. Continue checks the answer against sizes that start left in the globals, so start
 * must come first.
 */
#include "ExchangeRecords.h"
#include "ImageLimits.h"
#include "PluginState.h"
#include "ReplacingFile.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace
{
    constexpr const char* productName = "Zarnello Pro";

    // Leaves no area requested in the record and reports code, which serves both for giving up and
    // for the normal end of continueFilter.
    void emptyAllRectangles(FilterRecord& record, int16_t code)
    {
        record.inRect = record.outRect = record.maskRect = FilterRect { 0, 0, 0, 0 };
        setFilterResult(code);
    }

    // The casts cut towards zero, so an edge of 1001 at rate 0.5 becomes 500. At the rate of 1.0
    // that startFilter passes, the edges stay as they are.
    FilterRect scaled(FilterRect rect, double rate)
    {
        return { int16_t(rect.top * rate), int16_t(rect.left * rate), int16_t(rect.bottom * rate),
                 int16_t(rect.right * rate) };
    }

    // Fills in the request fields and lets the host act on them through advanceState, whose code
    // it returns; 0 means success. Planes are counted from 0, so 3 planes are requested as 0 to 2.
    int16_t requestWholeImage(FilterRecord& record, FilterRect rect, double rate)
    {
        record.inRect = record.outRect = scaled(rect, rate);
        if (record.haveMask)
            record.maskRect = scaled(record.filterRect, rate);
        record.inLoPlane = record.outLoPlane = 0;
        record.inHiPlane = record.outHiPlane = int16_t(record.planes - 1);
        // In 16.16 fixed point 65536 is 1.0, one input pixel for one image pixel.
        record.inputRate = 65536;
        record.inputPadding = record.outputPadding = -1;
        if (record.haveMask)
        {
            record.maskRate = 65536;
            record.maskPadding = -1;
        }
        return record.advanceState();
    }

    // Settings text travels in host handles, so the handle procedures are needed as well as both
    // descriptor tables.
    bool hasDescriptorProcs(const FilterRecord& record)
    {
        const FilterDescriptorParameters* parameters = record.descriptorParameters;
        return parameters != nullptr && parameters->readDescriptorProcs != nullptr &&
               parameters->writeDescriptorProcs != nullptr && record.handleProcs != nullptr;
    }

    // Copies the text out before the handle is unlocked and disposed, since getText gives a handle
    // the caller must dispose. A failed getText gives an empty string and a negative size counts
    // as 0. The text ends at the first zero byte; without one, find returns npos and substr keeps
    // the whole string.
    std::string readDescriptorString(const FilterRecord& record, FilterReadDescriptor reader)
    {
        FilterHandle text = nullptr;
        if (record.descriptorParameters->readDescriptorProcs->getText(reader, &text) != 0 || text == nullptr)
            return {};
        const FilterHandleProcs& handles = *record.handleProcs;
        std::string result;
        if (const char* bytes = handles.lockHandle(text, 0))
            result.assign(bytes, size_t(std::max<int32_t>(0, handles.getHandleSize(text))));
        handles.unlockHandle(text);
        handles.disposeHandle(text);
        return result.substr(0, result.find('\0'));
    }

    // Reads the recorded settings text, if the host plays a recorded step; true
    // when the text is to be handed to the program (a playback without dialog).
    bool saveActionText(const FilterRecord& record, PluginGlobals& globals)
    {
        if (!hasDescriptorProcs(record))
            return false;
        const FilterDescriptorParameters& parameters = *record.descriptorParameters;
        const uint32_t noKeys[] = { 0 };
        if (FilterReadDescriptor reader =
                parameters.readDescriptorProcs->openReadDescriptor(parameters.descriptor, noKeys))
        {
            uint32_t key = 0, type = 0;
            int32_t flags = 0;
            // If the key occurs more than once, the last text read replaces the earlier ones.
            while (parameters.readDescriptorProcs->getKey(reader, &key, &type, &flags))
                if (key == filterActionKey)
                {
                    pluginModule().startActionText = readDescriptorString(record, reader);
                    globals.actionLength = int32_t(pluginModule().startActionText.size());
                }
            parameters.readDescriptorProcs->closeReadDescriptor(reader);
        }
        // This can be true although no text was found, so the caller also tests startActionText
        // for being empty.
        return parameters.playInfo != 1;
    }

    // Stores the program's returned settings in a new descriptor for the host to keep with the
    // step. An empty text ends it early and leaves the host's descriptor as it was.
    void recordActionText(FilterRecord& record)
    {
        const std::string& text = pluginModule().returnedActionText;
        if (text.empty() || !hasDescriptorProcs(record))
            return;
        FilterDescriptorParameters& parameters = *record.descriptorParameters;
        FilterWriteDescriptor writer = parameters.writeDescriptorProcs->openWriteDescriptor();
        if (writer == nullptr)
            return;
        const FilterHandleProcs& handles = *record.handleProcs;
        if (FilterHandle handle = handles.newHandle(int32_t(text.size())))
        {
            if (char* bytes = handles.lockHandle(handle, 0))
                std::memcpy(bytes, text.data(), text.size());
            handles.unlockHandle(handle);
            // putText stores a copy, so the handle can be disposed straight afterwards.
            parameters.writeDescriptorProcs->putText(writer, filterActionKey, handle);
            handles.disposeHandle(handle);
        }
        parameters.writeDescriptorProcs->closeWriteDescriptor(writer, &parameters.descriptor);
        parameters.recordInfo = 0;
    }

    // Bytes for one sample of one plane, not for a whole pixel: RGB48 gives 2, and its three
    // planes are multiplied in by startFilter.
    int64_t sampleBytes(int16_t imageMode)
    {
        return imageMode == filterModeGray16 || imageMode == filterModeRGB48 ? 2 : 1;
    }

    // The request for the host's current input, with a rectangular selection
    // without mask sent as a mask of 255 over the selection.
    ExchangeRequestRecord makeRequest(const FilterRecord& record)
    {
        ExchangeRequestRecord request;
        request.productName = productName;
        ExchangeImageHeader& h = request.header;
        h.inHiPlane = record.inHiPlane;
        h.inLoPlane = record.inLoPlane;
        h.inRectLeft = record.inRect.left;
        h.inRectTop = record.inRect.top;
        h.inRectRight = record.inRect.right;
        h.inRectBottom = record.inRect.bottom;
        h.imageMode = record.imageMode;
        h.inRowBytes = record.inRowBytes;
        const auto* in = static_cast<const uint8_t*>(record.inData);
        // Rows are copied with their padding, so the block is height times inRowBytes. A null
        // buffer or an empty size leaves the image empty.
        if (in != nullptr && h.height() > 0 && h.inRowBytes > 0)
            request.image.assign(in, in + h.height() * h.inRowBytes);
        const FilterRect& filter = record.filterRect;
        const bool maskData = record.haveMask && record.maskData != nullptr;
        // A selection from 10 to 50 in an input from 0 to 100 counts as a part; one that covers
        // the whole input needs no mask.
        const bool partRectangle =
            !record.haveMask && (filter.left > record.inRect.left || filter.top > record.inRect.top ||
                                 filter.right < record.inRect.right || filter.bottom < record.inRect.bottom);
        if (maskData || partRectangle)
        {
            const FilterRect& rect = maskData ? record.maskRect : filter;
            h.haveMask = 1;
            h.maskRectLeft = rect.left;
            h.maskRectTop = rect.top;
            h.maskRectRight = rect.right;
            h.maskRectBottom = rect.bottom;
            // The mask made here has one byte per pixel and no row padding: a maskWidth of 40 and
            // a maskHeight of 20 give 800 bytes of 255.
            h.maskRowBytes = maskData ? record.maskRowBytes : int32_t(h.maskWidth());
            const int64_t length = std::max<int64_t>(0, h.maskHeight()) * std::max(0, h.maskRowBytes);
            if (maskData)
            {
                const auto* mask = static_cast<const uint8_t*>(record.maskData);
                request.mask.assign(mask, mask + length);
            }
            else
                request.mask.assign(size_t(length), 255);
        }
        else
            h.haveMask = record.haveMask ? 1 : 0;
        return request;
    }

    // Runs the request side of the exchange and returns after the wait dialog. Checks that fail
    // before the files are touched leave through an early return with a result code set.
    void startFilter(FilterRecord& record, PluginGlobals& globals)
    {
        PluginModule& module = pluginModule();
        // The globals block and the module both outlast one filter run, so what an earlier run
        // left must be cleared first.
        globals.actionLength = 0;
        globals.resultRead = false;
        module.startActionText.clear();
        if (!record.abortProc || !record.progressProc || !record.advanceState || !record.displayPixels)
            return emptyAllRectangles(record, filterResultUserCancelled);
        if (!ImageLimits::isAcceptableSize(record.imageSize.h, record.imageSize.v))
            return emptyAllRectangles(record, filterResultUserCancelled);
        record.advanceState();
        const FilterRect whole { 0, 0, record.imageSize.v, record.imageSize.h };
        record.inData = record.outData = nullptr;
        int16_t error = requestWholeImage(record, whole, 1.0);
        // A refused request is tried once more with three planes: a record with 4 planes asks for
        // 0 to 3 first, then for 0 to 2.
        if (error != 0)
        {
            record.planes = 3;
            error = requestWholeImage(record, whole, 1.0);
        }
        if (error != 0)
            return setFilterResult(error);

        ensureExchangeFolder(module.paths);
        // continueFilter takes the done file as the sign of an answer, so one left by an earlier
        // run must go before the new request is written.
        removeExchangeFile(module.paths.doneFile);
        removeExchangeFile(module.paths.imageFile);

        const ExchangeRequestRecord request = makeRequest(record);
        // continueFilter needs these sizes to check and copy the answer. Row length counts pixel
        // data only: 100 pixels of 3 planes at 2 bytes are 600 bytes, while requestRowBytes may be
        // larger through padding.
        globals.requestBlockLength = int64_t(request.image.size());
        globals.requestRowBytes = request.header.inRowBytes;
        globals.requestRowLength =
            int32_t(request.header.width() * request.header.planes() * sampleBytes(record.imageMode));
        globals.requestHeight = int32_t(request.header.height());

        std::string actionText;
        // saveActionText must run first because it fills startActionText. The text goes to the
        // program only in a playback without dialog; otherwise actionText stays empty and the
        // length goes back to 0.
        if (saveActionText(record, globals) && !module.startActionText.empty())
        {
            actionText = module.startActionText;
            const std::string stored = actionDataFileText(actionText);
            ReplacingFile file(module.paths.actionDataFile);
            if (file.write(stored.data(), stored.size()))
                file.commit();
        }
        else
            globals.actionLength = 0;
        HostRecordFile file = HostRecordFile::createForWriting(module.paths.imageFile);
        request.write(file, actionText);
        file.close();
        // The flag is written after the image file is closed, so that whoever finds the flag can
        // read a finished request.
        writeExchangeFlag(module.paths.flagFile);

        showWaitDialog();
        // A cancelled wait is recognised by the result code, which setFilterResult writes through
        // this same pointer.
        if (module.result != nullptr && *module.result == filterResultUserCancelled)
            emptyAllRectangles(record, filterResultUserCancelled);
    }

    // Checks the answer, copies it into the host's output buffer row by row and ends with empty
    // rectangles. A missing done file or an answer that does not fit is reported as cancelled.
    void continueFilter(FilterRecord& record, PluginGlobals& globals)
    {
        PluginModule& module = pluginModule();
        // Once an answer has been looked at, further continue calls change nothing.
        if (globals.resultRead)
            return;
        if (!HostRecordFile::openForReading(module.paths.doneFile).isOpen())
        {
            globals.resultRead = false;
            return emptyAllRectangles(record, filterResultUserCancelled);
        }
        globals.resultRead = true;
        HostRecordFile file = HostRecordFile::openForReading(module.paths.imageFile);
        ExchangeResultRecord result;
        auto* out = static_cast<uint8_t*>(record.outData);
        // The copy below relies on these tests: pixels must hold exactly the block that was sent,
        // and an output row must have room for requestRowLength bytes.
        if (!file.isOpen() || !result.read(file) || int64_t(result.pixels.size()) != globals.requestBlockLength ||
            out == nullptr || record.outRowBytes < globals.requestRowLength)
            return emptyAllRectangles(record, filterResultUserCancelled);
        module.returnedActionText = result.actionText;
        // The two buffers may pad their rows differently. With 640 output bytes and 608 request
        // bytes per row, row 2 is copied from offset 1216 to offset 1280, and the output padding
        // is not written.
        for (int32_t y = 0; y < globals.requestHeight; ++y)
            std::memcpy(out + int64_t(y) * record.outRowBytes,
                        result.pixels.data() + int64_t(y) * globals.requestRowBytes, size_t(globals.requestRowLength));
        const int16_t width = int16_t(record.inRect.right - record.inRect.left);
        const int16_t height = int16_t(record.inRect.bottom - record.inRect.top);
        record.outRect = FilterRect { 0, 0, height, width };
        record.inData = record.outData = nullptr;
        record.advanceState();
        emptyAllRectangles(record, filterResultNoError);
    }

    // Ends the run: the text must be recorded before returnedActionText is cleared, and the result
    // pointer is dropped because it belongs to the host's call.
    void finishFilter(FilterRecord& record)
    {
        PluginModule& module = pluginModule();
        removeExchangeFile(module.paths.imageFile);
        removeExchangeFile(module.paths.flagFile);
        removeExchangeFile(module.paths.doneFile);
        module.program.end(std::chrono::seconds(5));
        recordActionText(record);
        module.returnedActionText.clear();
        record.haveMask = 0;
        module.result = nullptr;
    }

    // The globals block in the host's data slot, made on the first call; null
    // when the host cannot give one.
    PluginGlobals* lockGlobals(const FilterRecord& record, intptr_t* data)
    {
        const FilterHandleProcs* handles = record.handleProcs;
        if (handles == nullptr || data == nullptr)
            return nullptr;
        // An empty slot means no block exists yet. The handle is kept in the slot, so later calls
        // find the values that start stored.
        if (*data == 0)
        {
            FilterHandle handle = handles->newHandle(int32_t(sizeof(PluginGlobals)));
            if (handle == nullptr)
                return nullptr;
            auto* globals = reinterpret_cast<PluginGlobals*>(handles->lockHandle(handle, 0));
            if (globals == nullptr)
            {
                // The slot is still 0 here, so after disposing the handle the next call can try
                // again.
                handles->disposeHandle(handle);
                return nullptr;
            }
            *globals = PluginGlobals {};
            *data = reinterpret_cast<intptr_t>(handle);
            return globals;
        }
        // This lock can also give null, which PluginMain reports as out of memory.
        return reinterpret_cast<PluginGlobals*>(handles->lockHandle(reinterpret_cast<FilterHandle>(*data), 0));
    }
} // namespace

// The function-local static is built on the first call, and every caller shares that one object.
PluginModule& pluginModule()
{
    static PluginModule module;
    return module;
}

// Does nothing while no result pointer is set, as before the first filter call and after
// finishFilter.
void setFilterResult(int16_t code)
{
    if (int16_t* result = pluginModule().result)
        *result = code;
}

// The entry point the host calls once per selector. It renews the module's pointers on each filter
// call, since they belong to the host, and holds the globals locked while the step runs.
extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, void* parameterBlock,
                                                                  intptr_t* data, int16_t* result)
{
    PluginModule& module = pluginModule();
    // The about call passes a different record type, so it must be handled before the block is
    // cast to FilterRecord.
    if (selector == filterSelectorAbout)
    {
        if (parameterBlock != nullptr)
            module.basicSuite = static_cast<FilterAboutRecord*>(parameterBlock)->sSPBasic;
        return;
    }
    auto* record = static_cast<FilterRecord*>(parameterBlock);
    if (record == nullptr || result == nullptr)
        return;
    module.basicSuite = record->sSPBasic;
    module.record = record;
    module.result = result;
    *result = filterResultNoError;
    PluginGlobals* globals = lockGlobals(*record, data);
    if (globals == nullptr)
    {
        *result = filterResultOutOfMemory;
        return;
    }
    module.paths = ExchangePaths::forUser();
    switch (selector)
    {
    case filterSelectorPrepare:
        *result = filterResultNoError;
        break;
    case filterSelectorStart:
        startFilter(*record, *globals);
        break;
    case filterSelectorContinue:
        continueFilter(*record, *globals);
        break;
    case filterSelectorFinish:
        finishFilter(*record);
        break;
    // Selectors without a case, such as filterSelectorParameters, end here with the no-error
    // result set above.
    default:
        break;
    }
    // Each case ends in a break, so this unlock pairs with the lock taken in lockGlobals.
    record->handleProcs->unlockHandle(reinterpret_cast<FilterHandle>(*data));
}
