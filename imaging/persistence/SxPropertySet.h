#pragma once

#include "NamedImageList.h"
#include "PairIndex.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <vector>

// The key/value store through which every object of the program persists.
//
// The text pairs, their lock and the typed getters are the framework's; keys
// are compared case-sensitively and no fallback set is ever attached, so a
// missing key always yields the caller's default. Beside the pairs a set keeps
// named lists of colour images and alpha images (one reference to each; copies
// of the set share the pixels) and of child sets (owned as values). Names are
// unique within each list: adding under a listed name changes nothing.
//
// Two file forms: the XML property list (createXml / restoreFromXml) and the
// binary pair stream (writePairs / readPairs).
class SxPropertySet : public juce::PropertySet
{
public:
    SxPropertySet();
    SxPropertySet(const SxPropertySet& other);
    SxPropertySet& operator=(const SxPropertySet& other);
    ~SxPropertySet() override;

    // Whether the set holds no pair, no image and no child set.
    bool isEmpty() const;

    // Whether both sets hold the same pairs, list the very same images (the same
    // pixels, not equal copies) under the same names in the same order, and hold
    // child sets of the same names, in the same order, that are the same in turn.
    bool holdsTheSameAs(const SxPropertySet& other) const;

    // Typed setters: each stores text and calls propertyChanged only when the
    // stored text changes; an empty key is ignored. An existing key keeps its
    // place, a new one comes last. Setting a key takes constant time on average.
    void setBool(juce::StringRef key, bool value);   // "1" or "0"
    void setInt(juce::StringRef key, int32_t value); // decimal
    void setFloat(juce::StringRef key, float value); // %g: 6 significant digits (see ExactFloats)
    void setString(juce::StringRef key, const juce::String& value);

    // The value's text, as setString stores it.
    void setValue(juce::StringRef key, const juce::var& value);

    // Stores an element as one line: the XML declaration, a space, then the
    // element without line breaks. A null element stores the empty text.
    void setValue(juce::StringRef key, const juce::XmlElement* xml);

    // The framework's pair editing, kept in step with the setters' key index.
    // The pairs handed out may be edited until the next call of a setter.
    void removeValue(juce::StringRef key);
    void clear();
    juce::StringPairArray& getAllProperties() noexcept;

    // The text under the key parsed as an XML document, or null when it is
    // missing, does not parse or is not a plain document (see SafeXml).
    std::unique_ptr<juce::XmlElement> getXmlValue(juce::StringRef key) const;

    // Lists the image under the name, taking a reference, when the name is new
    // (a null image is never listed).
    void addImage(SxImageRgbaBytes* image, const juce::String& name);
    void addAlphaImage(SxImageAlphaByte* image, const juce::String& name);

    // The listed image, or null; no reference is taken for the caller.
    SxImageRgbaBytes* getImage(const juce::String& name) const;
    SxImageAlphaByte* getAlphaImage(const juce::String& name) const;

    // Appends a copy of the set when no child of that name exists yet.
    void addChildSet(const SxPropertySet& set, const juce::String& name);

    // A copy of the child of that name, or an empty set.
    SxPropertySet getChildSet(const juce::String& name) const;

    // The XML property list: "plist" holding one "dict" whose children
    // alternate "key" and "string". Listed images are written as compressed
    // entries with their names and counts; child sets are not written.
    std::unique_ptr<juce::XmlElement> createXml() const;

    // Replaces the pairs with those of a property list and adds the images it
    // carries to the lists (their entry pairs are removed); the lists stay.
    void restoreFromXml(const juce::XmlElement& root);

    // The binary pair stream: an int32 count, then each key and value as
    // zero-terminated UTF-8 text.
    void writePairs(juce::OutputStream& stream) const;

    // Adds the pairs of a pair stream to the set (an existing key takes the new
    // value in place); reading stops at the end of the stream.
    void readPairs(juce::InputStream& stream);

    // While one lives on a thread (and was made with exact true), setFloat on that thread writes
    // the fewest significant digits, 6 or more, that read back as the very same float. An in-memory
    // copy of a stack or a layer (an undo state, a layer copy) is taken inside one, so that it
    // brings back exactly what it was taken from; stored files keep the 6-digit form. Scopes nest.
    class ExactFloats
    {
    public:
        explicit ExactFloats(bool exact = true);
        ~ExactFloats();
        ExactFloats(const ExactFloats&) = delete;
        ExactFloats& operator=(const ExactFloats&) = delete;

    private:
        bool outerExact;
    };

private:
    const juce::StringPairArray& pairs() const;
    juce::StringPairArray& editablePairs();

    PairIndex keyIndex;

    NamedImageList<SxImageRgbaBytes> images;
    NamedImageList<SxImageAlphaByte> alphaImages;

    juce::StringArray childNames;
    std::vector<SxPropertySet> childSets;
};
