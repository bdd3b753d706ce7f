/* The filter interface between a photo host and a filter module, as the
   program's plug-in uses it: the host's filter record with the fields and
   callbacks the plug-in reads and writes, the host's handle and scripting
   descriptor procedures, and the selector and result codes. Plain C, so hosts
   written in any language can fill it. */
#ifndef ZARNELLO_FILTER_HOST_H
#define ZARNELLO_FILTER_HOST_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Selectors passed to PluginMain. */
    enum
    {
        filterSelectorAbout = 0,
        filterSelectorParameters = 1,
        filterSelectorPrepare = 2,
        filterSelectorStart = 3,
        filterSelectorContinue = 4,
        filterSelectorFinish = 5
    };

    /* Result codes written by the module. */
    enum
    {
        filterResultNoError = 0,
        filterResultOutOfMemory = -108,
        filterResultUserCancelled = -128
    };

    /* Image modes. */
    enum
    {
        filterModeGrayScale = 1,
        filterModeRGB = 3,
        filterModeGray16 = 10,
        filterModeRGB48 = 11
    };

    typedef struct FilterRect
    {
        int16_t top, left, bottom, right;
    } FilterRect;

    typedef struct FilterPoint
    {
        int16_t v, h;
    } FilterPoint;

    /* A block of memory the host owns. */
    typedef struct FilterHandleRecord* FilterHandle;

    typedef struct FilterHandleProcs
    {
        FilterHandle (*newHandle)(int32_t size);
        void (*disposeHandle)(FilterHandle handle);
        char* (*lockHandle)(FilterHandle handle, int moveHigh);
        void (*unlockHandle)(FilterHandle handle);
        int32_t (*getHandleSize)(FilterHandle handle);
    } FilterHandleProcs;

    /* Scripting: a descriptor is a list of keyed values the host records with a
       step and hands back when it plays the step again. */
    typedef struct FilterDescriptorRecord* FilterDescriptor;
    typedef struct FilterReadDescriptorRecord* FilterReadDescriptor;
    typedef struct FilterWriteDescriptorRecord* FilterWriteDescriptor;

    typedef struct FilterReadDescriptorProcs
    {
        FilterReadDescriptor (*openReadDescriptor)(FilterDescriptor descriptor, const uint32_t* keys);
        int16_t (*closeReadDescriptor)(FilterReadDescriptor reader);
        /* Moves to the next key; false at the end. */
        int (*getKey)(FilterReadDescriptor reader, uint32_t* key, uint32_t* type, int32_t* flags);
        /* The current key's text as a new handle the caller disposes. */
        int16_t (*getText)(FilterReadDescriptor reader, FilterHandle* text);
    } FilterReadDescriptorProcs;

    typedef struct FilterWriteDescriptorProcs
    {
        FilterWriteDescriptor (*openWriteDescriptor)(void);
        /* Ends writing and gives the new descriptor. */
        int16_t (*closeWriteDescriptor)(FilterWriteDescriptor writer, FilterDescriptor* descriptor);
        /* Stores a copy of the text of the handle under key. */
        int16_t (*putText)(FilterWriteDescriptor writer, uint32_t key, FilterHandle text);
    } FilterWriteDescriptorProcs;

    typedef struct FilterDescriptorParameters
    {
        int16_t descriptorParametersVersion;
        /* 1: the host asks for the filter's dialog; otherwise a silent playback. */
        int16_t playInfo;
        int16_t recordInfo;
        FilterDescriptor descriptor;
        FilterWriteDescriptorProcs* writeDescriptorProcs;
        FilterReadDescriptorProcs* readDescriptorProcs;
    } FilterDescriptorParameters;

/* The scripting key under which the module keeps its settings text. */
#define filterActionKey 0x61655341u /* 'aeSA' */
#define filterTextType 0x54455854u  /* 'TEXT' */

    typedef int16_t (*FilterAdvanceStateProc)(void);
    /* True when the user asked to stop. */
    typedef int (*FilterAbortProc)(void);
    typedef void (*FilterProgressProc)(int32_t done, int32_t total);
    typedef int16_t (*FilterDisplayPixelsProc)(const void* source, const FilterRect* rect, int32_t x, int32_t y,
                                               void* platformContext);

    typedef struct FilterRecord
    {
        FilterAbortProc abortProc;
        FilterProgressProc progressProc;
        FilterAdvanceStateProc advanceState;
        FilterDisplayPixelsProc displayPixels;
        FilterHandleProcs* handleProcs;
        FilterDescriptorParameters* descriptorParameters;
        void* platformData;
        void* sSPBasic;

        FilterPoint imageSize;
        int16_t planes;
        int16_t imageMode;
        FilterRect filterRect;
        uint8_t haveMask;

        FilterRect inRect;
        int16_t inLoPlane, inHiPlane;
        void* inData;
        int32_t inRowBytes;
        int32_t inputRate; /* 16.16 fixed point */
        int16_t inputPadding;

        FilterRect outRect;
        int16_t outLoPlane, outHiPlane;
        void* outData;
        int32_t outRowBytes;
        int16_t outputPadding;

        FilterRect maskRect;
        void* maskData;
        int32_t maskRowBytes;
        int32_t maskRate;
        int16_t maskPadding;
    } FilterRecord;

    /* What the about selector passes. */
    typedef struct FilterAboutRecord
    {
        void* sSPBasic;
        void* platformData;
    } FilterAboutRecord;

    /* The wait dialog's messages for PluginProc. */
    enum
    {
        filterWaitInit = 0x0110,
        filterWaitCommand = 0x0111,
        filterWaitTimer = 0x0113
    };
    enum
    {
        filterWaitOk = 1,
        filterWaitCancel = 2
    };

    /* What a host lists about the module: the content of its resources. */
    typedef struct FilterCaseInfo
    {
        uint8_t inputHandling, outputHandling;
        uint8_t flags; /* filterCase... bits below */
    } FilterCaseInfo;

    enum
    {
        filterCaseWorksWithBlankData = 1,
        filterCaseFiltersLayerMask = 2,
        filterCaseWritesOutsideSelection = 4
    };
    enum
    {
        filterDataStraight = 3
    };

    typedef struct FilterModuleDescription
    {
        const char* kind;     /* "8BFM": a filter */
        const char* menuName; /* the filter menu's entry */
        const char* category; /* the submenu */
        uint32_t version;
        const char* entryPoint;
        uint32_t supportedModes; /* bit n: image mode n */
        const char* enableCondition;
        uint32_t scriptingClass, scriptingEvent;
        int32_t terminologyId;
        const char* scriptingKey; /* a unique 36-character key */
        int32_t maxImageWidth, maxImageHeight;
        int filterLayersSupported;
        FilterCaseInfo filterCases[7];
        const char* suiteName;
        const char* suiteDescription;
        uint32_t suiteId;
        const char* eventName;
        const char* productName; /* version block */
        const char* fileName;
    } FilterModuleDescription;

    void PluginMain(int16_t selector, void* parameterBlock, intptr_t* data, int16_t* result);
    intptr_t PluginProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
    const FilterModuleDescription* ZarnelloPluginDescription(void);

#ifdef __cplusplus
}
#endif

#endif
