/*
 * Shades pixels as a relief, using normals taken from a height map. prepareLights first writes the
 * derived directions, factors, exposure and depth into the shading and its lights, and the other
 * methods only read them. illuminate checks the image sizes and splits the rows into bands, the
 * last of which runs on the calling thread. illuminateBand turns height differences into normals
 * and hands each covered pixel to a PixelShader. shadePixel sends a single pixel through the same
 * shader, while lambertTerm is a reduced sum that prepareLights uses to find the exposure.
 */
#include "SxShading.h"

#include "FloatToInt.h"
#include "Illuminate3DThread.h"
#include "IlluminationBands.h"
#include "PixelBlend.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "TextureRelief.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    // The static local is initialised once, even with several threads calling, so the system is
    // asked a single time.
    int processorCount()
    {
        static const int count = juce::SystemStats::getNumCpus();
        return count;
    }

    // trunc(v) as a byte, held inside 0..255 (NaN gives 0).
    inline uint8_t truncToByte(float v)
    {
        // The range is tested before the cast, because converting a float outside the byte range
        // is undefined.
        if (v >= 255.0f)
            return 255;
        return v > 0.0f ? static_cast<uint8_t>(v) : 0;
    }

    // A lighting sum (1 = full byte) as a byte.
    inline uint8_t sumToByte(float v) { return truncToByte(std::max(0.0f, v) * 255.0f); }

    // A position held inside 0..last (NaN gives 0).
    inline float hold(float v, float last) { return v > 0.0f ? std::min(v, last) : 0.0f; }

    // Runs at compile time, so the lookups in the pixel loop need no division and no set-up at
    // start.
    constexpr std::array<float, 256> makeUnitTable()
    {
        std::array<float, 256> table {};
        for (int i = 0; i < 256; ++i)
            table[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
        return table;
    }

    // byte / 255 for every byte value.
    constexpr std::array<float, 256> unitOfByte = makeUnitTable();

    // Keeps the byte order of a stored pixel: alpha at 0, then red, green and blue, the order the
    // factor arrays use too.
    inline void bytesToUnit(const uint8_t* bytes, float* unit)
    {
        for (int i = 0; i < 4; ++i)
            unit[i] = unitOfByte[bytes[i]];
    }

    // Dot product: for unit vectors the cosine of the angle between them, above 0 where the
    // surface turns towards the light.
    inline float facing(const SxVec3& n, const SxVec3& direction)
    {
        return n.y * direction.y + n.x * direction.x + n.z * direction.z;
    }

    // A directional light's prepared values, copied so that the pixel loop doesn't follow the
    // light pointers.
    struct DirectionalTerm
    {
        SxVec3 direction;
        float factors[4];
    };

    // A spot light in image terms: centre and radii are in pixels, and the light is full up to
    // halfRadius and gone beyond radius.
    struct SpotTerm
    {
        float centreX;
        float centreY;
        float radius;
        float halfRadius;
        float factors[4];
    };

    // shadePixel with every per-render constant worked out once, so that the
    // pixel loop reads plain arrays.
    class PixelShader
    {
    public:
        // Copies the light factors as they stand, so prepareLights must have run before. Shading
        // and material are held by reference and must outlive the shader. Lights of a type other
        // than 0 and 1 add nothing.
        PixelShader(const SxShading& shadingToUse, const SxMaterial& materialToUse)
            : shading(shadingToUse), material(materialToUse), specularWeight(2.0f * materialToUse.specularStrength)
        {
            storePixel(surface, shading.surfaceColor);
            for (const auto& light : shading.lights)
            {
                if (light->lightType == 0)
                    directional.push_back({ light->direction,
                                            { light->colorFactors[0], light->colorFactors[1],
                                              light->colorFactors[2], light->colorFactors[3] } });
                else if (light->lightType == 1)
                    spots.push_back(spotTerm(*light));
            }
        }

        // Works in a fixed order: surface colour and refraction change the pixel itself,
        // reflection and sheen change a copy, and the light sums are built on that copy. The
        // result is then mixed back into the pixel by t.
        void shade(const SxImageRgbaBytes* image, uint8_t* pixel, const SxVec3& n, float t, float h, int x,
                   int y) const
        {
            if (shading.useSurfaceColor && surface[PixelBytes::alpha] > 0)
                PixelBlend::blendPixelOver(pixel, surface, surface[PixelBytes::alpha]);
            if (material.refraction > 0.0f && image != nullptr && !image->isEmpty())
                refract(*image, pixel, n, h, x, y);

            // Reflection and sheen touch this copy alone, so they reach the result only through
            // the shaded colour and its share t.
            uint8_t surfaceBytes[4] = { pixel[0], pixel[1], pixel[2], pixel[3] };
            if (material.reflection != 0.0f && material.reflectionImage != nullptr
                && !material.reflectionImage->isEmpty() && image != nullptr && !image->isEmpty())
                reflect(*image, surfaceBytes, n, x, y);
            if (material.sheen != 0.0f && material.sheenImage != nullptr && !material.sheenImage->isEmpty())
                addSheen(surfaceBytes, n, x, y);

            float p[4];
            // From here on 1 stands for a full byte. The sums may go above 1 and are cut back only
            // when packed.
            bytesToUnit(surfaceBytes, p);
            float acc[4];
            for (int i = 0; i < 4; ++i)
                acc[i] = p[i] * shading.ambientFactors[i];
            for (const DirectionalTerm& light : directional)
                addDirectional(light, n, p, acc);

            // Spots are summed apart from the other light and without the surface colour, because
            // they are laid over the lit surface as a coloured layer.
            float spotSums[4] = {};
            for (const SpotTerm& spot : spots)
            {
                const float f = spotFalloff(spot, x, y);
                for (int i = 0; i < 4; ++i)
                    spotSums[i] += f * spot.factors[i];
            }

            // Applied before the spots come in, so the exposure scales ambient and directional
            // light but not the spots.
            for (float& value : acc)
                value *= shading.exposure;
            const float spotAlpha = spotSums[0];
            if (spotAlpha > 0.0f)
            {
                // Lays the spot layer over the light so far, weighted by alpha. With acc[0] and
                // spotAlpha both 0.5, combined is 0.75, and each colour is (0.5 * spot + 0.25 *
                // acc) / 0.75.
                const float combined = (1.0f - acc[0]) * spotAlpha + acc[0];
                for (int i = 1; i < 4; ++i)
                    acc[i] = (spotAlpha * spotSums[i] + (combined - spotAlpha) * acc[i]) / combined;
                acc[0] = combined;
            }
            // The pixel's own alpha comes on top of the light's alpha, and sumToByte caps the
            // total at 255.
            acc[0] += p[0];

            const PackedColor shaded = packColor(sumToByte(acc[0]), sumToByte(acc[1]), sumToByte(acc[2]),
                                                 sumToByte(acc[3]));
            PixelBlend::mixColourIntoPixel(pixel, shaded, t);
        }

    private:
        // Azimuth is a fraction of a full turn and elevation a fraction of a quarter turn.
        // Elevation 1 puts the centre in the middle of the image. Azimuth 0 with elevation 0.5
        // gives cx = 0.7071 * 1.4142, about 1, so the centre lies at the right edge, halfway down.
        // The radius is featherDistance times the longer side.
        SpotTerm spotTerm(const SxLight& light) const
        {
            const double ce = std::cos(static_cast<double>(light.elevation) * pi / 2.0);
            const double az = static_cast<double>(light.azimuth) * 2.0 * pi;
            const float cx = std::min(static_cast<float>(std::cos(az) * ce) * 1.4142133f, 1.0f);
            const float cy = std::min(static_cast<float>(std::sin(az) * ce) * 1.4142133f, 1.0f);
            const float w = shading.imageSize[0];
            const float h = shading.imageSize[1];
            const float radius = std::max(w, h) * light.featherDistance;
            return { cx * w / 2.0f + w / 2.0f,
                     cy * h / 2.0f + h / 2.0f,
                     radius,
                     radius / 2.0f,
                     { light.colorFactors[0], light.colorFactors[1], light.colorFactors[2], light.colorFactors[3] } };
        }

        // Samples the image at a point moved against the normal's lean, further for greater
        // heights. With x = 100, h = 0.5, n.x = 0.4 and refraction 10, the sample is taken at 98.
        void refract(const SxImageRgbaBytes& image, uint8_t* pixel, const SxVec3& n, float h, int x, int y) const
        {
            const float sx = hold(static_cast<float>(x) - h * n.x * material.refraction,
                                  static_cast<float>(image.width - 1));
            const float sy = hold(static_cast<float>(y) - h * n.y * material.refraction,
                                  static_cast<float>(image.height - 1));
            uint8_t sampled[4];
            storePixel(sampled, image.sampleBilinear(sx, sy));
            // The sample comes from the image without the surface colour, so the colour is laid
            // over it here as shade did for the pixel.
            if (shading.useSurfaceColor)
                PixelBlend::blendColourOverPixel(sampled, shading.surfaceColor);
            if (sampled[PixelBytes::alpha] > 0)
                PixelBlend::blendPixelOver(pixel, sampled, sampled[PixelBytes::alpha]);
        }

        // Stretches the environment over the whole image, then shifts the sample towards the side
        // the normal leans to, by a share of the room left there. In a 100 wide image with a 200
        // wide environment, x = 25 maps to 50, and n.x = 0.5 moves it by half of the remaining 150
        // to 125.
        void reflect(const SxImageRgbaBytes& image, uint8_t* bytes, const SxVec3& n, int x, int y) const
        {
            const SxImageRgbaBytes& environment = *material.reflectionImage;
            const auto ew = static_cast<float>(environment.width);
            const auto eh = static_cast<float>(environment.height);
            const float tx = ew / static_cast<float>(image.width) * static_cast<float>(x);
            const float ty = eh / static_cast<float>(image.height) * static_cast<float>(y);
            const float kx = n.x >= 0.0f ? ew - tx : tx;
            const float ky = n.y >= 0.0f ? eh - ty : ty;
            uint8_t sampled[4];
            storePixel(sampled, environment.sampleBilinear(hold(n.x * kx + tx, ew - 1.0f),
                                                           hold(n.y * ky + ty, eh - 1.0f)));
            // The loop starts at 1 so that the alpha in byte 0 stays as it was.
            const float keep = 1.0f - material.reflection;
            for (int i = 1; i < 4; ++i)
                bytes[i] = truncToByte(static_cast<float>(bytes[i]) * keep
                                       + static_cast<float>(sampled[i]) * material.reflection);
        }

        // Unlike reflect, this uses the pixel position unscaled and only a quarter of the shift.
        // With a sheen image 100 wide, x = 40 and n.x = 0.5 sample at 40 + 0.125 * 60 = 47.5.
        // Positions beyond the sheen image are held at its last column or row.
        void addSheen(uint8_t* bytes, const SxVec3& n, int x, int y) const
        {
            const SxImageRgbaBytes& environment = *material.sheenImage;
            const auto sw = static_cast<float>(environment.width);
            const auto sh = static_cast<float>(environment.height);
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            const float kx = n.x >= 0.0f ? sw - fx : fx;
            const float ky = n.y >= 0.0f ? sh - fy : fy;
            uint8_t sampled[4];
            storePixel(sampled, environment.sampleBilinear(hold(n.x * 0.25f * kx + fx, sw - 1.0f),
                                                           hold(n.y * 0.25f * ky + fy, sh - 1.0f)));
            const float keep = 1.0f - material.sheen;
            for (int i = 1; i < 4; ++i)
                bytes[i] = truncToByte(static_cast<float>(sampled[i]) * material.sheen
                                       + static_cast<float>(bytes[i]) * keep);
        }

        // Adds one light's diffuse, specular and caustic parts to acc. Diffuse and the first
        // caustic part are multiplied by the surface p, while the highlights are not and so show
        // on a black surface too.
        void addDirectional(const DirectionalTerm& light, const SxVec3& n, const float* p, float* acc) const
        {
            const float d = facing(n, light.direction);
            if (d > 0.0f)
            {
                for (int i = 0; i < 4; ++i)
                    acc[i] += light.factors[i] * p[i] * d;
                // d is above 0 here, which keeps pow away from a negative base, where a fractional
                // exponent would give NaN.
                const float s = std::pow(d, material.specularExponent) * material.specularMultiplier * specularWeight;
                for (int i = 0; i < 4; ++i)
                    acc[i] += light.factors[i] * s;
            }
            if (shading.caustic > 0.0f)
            {
                const SxVec3& dir = light.direction;
                // The y product is subtracted, so this faces the light mirrored in y. It is tested
                // apart from d, and a pixel turned away from the light itself can still receive
                // the caustic.
                const float e = dir.x * n.x - dir.y * n.y + dir.z * n.z;
                if (e > 0.0f)
                {
                    // Low values fall to 0: e = 0.005 gives about 0.0155 before 0.024 is taken
                    // off. The max also keeps a negative base out of the pow below. At e = 1 the
                    // result is 0.976 times caustic.
                    const float q = std::max(std::sqrt(e) * 0.16f + e * 0.84f - 0.024f, 0.0f) * shading.caustic;
                    // Only the alpha factor is used, so the light's colour does not tint the
                    // caustic.
                    const float intensity = light.factors[0] * 0.6667f;
                    for (int i = 0; i < 4; ++i)
                        acc[i] += intensity * p[i] * q;
                    const float s2 = std::pow(q, 5.503717f) * 2.346f * 0.44000006f;
                    for (int i = 0; i < 4; ++i)
                        acc[i] += s2 * intensity;
                }
            }
        }

        // Falls smoothly from 1 at half the radius to 0 at the radius. With radius 100 and
        // distance 75, u is 0.5 and the result 1 - 2 * 0.25 = 0.5. With radius 0, one of the two
        // early returns is taken, so there is no division by 0.
        static float spotFalloff(const SpotTerm& spot, int x, int y)
        {
            const float dx = static_cast<float>(x) - spot.centreX;
            const float dy = static_cast<float>(y) - spot.centreY;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance > spot.radius)
                return 0.0f;
            if (distance <= spot.halfRadius)
                return 1.0f;
            const float u = (distance - spot.halfRadius) / spot.halfRadius;
            return 1.0f - (3.0f - 2.0f * u) * u * u;
        }

        const SxShading& shading;
        const SxMaterial& material;
        const float specularWeight;
        // The shading's surface colour in the byte order of a stored pixel.
        uint8_t surface[4];
        std::vector<DirectionalTerm> directional;
        std::vector<SpotTerm> spots;
    };
}

// The order matters: light directions and factors, then ambient factors, then the exposure, which
// lambertTerm measures with all of them. The factors are rebuilt from the stored colours on each
// call, so repeated calls do not add up.
void SxShading::prepareLights(const SxImageRgbaBytes& image)
{
    for (const auto& light : lights)
    {
        light->direction = light->getDirection();
        float* f = light->colorFactors;
        f[1] = static_cast<float>(redOf(light->lightColor)) / 255.0f;
        f[2] = static_cast<float>(greenOf(light->lightColor)) / 255.0f;
        f[3] = static_cast<float>(blueOf(light->lightColor)) / 255.0f;
        f[0] = static_cast<float>(alphaOf(light->lightColor)) / 255.0f * light->lightStrength;
        if (light->lightType == 1)
        {
            // Only the alpha factor of a spot is lowered, as it decides how strongly the spot
            // covers the lit surface.
            f[0] *= 0.7f;
        }
        else if (light->lightType == 0)
        {
            // Strength 0.75 leaves the colours as they are. The alpha factor already holds the
            // strength, so it takes it in twice: an opaque light of strength 1.5 has k = 2, which
            // doubles the colours and makes f[0] 1.5 * 2 = 3.
            const float k = light->lightStrength / 0.75f;
            for (int i = 0; i < 4; ++i)
                f[i] *= k;
        }
    }

    // The ambient colours are multiplied by their alpha, so a fully transparent ambient colour
    // adds no light.
    const float ambientAlpha = static_cast<float>(alphaOf(ambientLight)) / 255.0f;
    ambientFactors[0] = ambientAlpha;
    ambientFactors[1] = static_cast<float>(redOf(ambientLight)) / 255.0f * ambientAlpha;
    ambientFactors[2] = static_cast<float>(greenOf(ambientLight)) / 255.0f * ambientAlpha;
    ambientFactors[3] = static_cast<float>(blueOf(ambientLight)) / 255.0f * ambientAlpha;

    // Mid-grey facing the viewer must come out mid-grey again. Without ambient
    // or directional light nothing lights it, and the gain stays 1.
    exposure = 1.0f;
    // Lights a test grey of 64 and takes the gain that brings it back: an average of 32 gives 2,
    // one of 128 gives 0.5. Spots are not part of lambertTerm and leave the exposure alone.
    PackedColor grey = packColor(255, 64, 64, 64);
    lambertTerm(grey, { 0.0f, 0.0f, 1.0f });
    const double average = (greenOf(grey) + blueOf(grey) + redOf(grey)) / 3.0;
    // The byte results and this limit hold the gain between 64 / 255 and 64.
    if (average >= 1.0)
        exposure = static_cast<float>(64.0 / static_cast<double>(static_cast<float>(std::trunc(average))));

    // The scale is 1 when the longer side is 1024. At 2048 it is 2, and with reliefScale 1
    // normalDepth becomes 0.1 instead of 0.2. A smaller depth tilts the normals more for the same
    // height difference.
    imageScale = static_cast<float>(std::max(image.width, image.height)) / 1024.0f;
    normalDepth = 0.2f / imageScale / reliefScale;
    imageSize[0] = static_cast<float>(image.width);
    imageSize[1] = static_cast<float>(image.height);
}

// Leaves out the exposure, because prepareLights calls this to work it out. It reads the ambient
// factors and the lights' directions and factors, so those have to be set first.
void SxShading::lambertTerm(PackedColor& pixel, const SxVec3& normal) const
{
    uint8_t bytes[4];
    storePixel(bytes, pixel);
    float p[4];
    bytesToUnit(bytes, p);
    float acc[4];
    for (int i = 0; i < 4; ++i)
        acc[i] = p[i] * ambientFactors[i];
    for (const auto& light : lights)
    {
        if (light->lightType != 0)
            continue;
        const float d = facing(normal, light->direction);
        if (d > 0.0f)
            for (int i = 0; i < 4; ++i)
                acc[i] += p[i] * light->colorFactors[i] * d;
    }
    acc[0] += p[0];
    pixel = packColor(sumToByte(acc[0]), sumToByte(acc[1]), sumToByte(acc[2]), sumToByte(acc[3]));
}

// Builds a PixelShader, with its light lists, for this one pixel; illuminateBand shares one across
// its whole band.
void SxShading::shadePixel(const SxImageRgbaBytes* image, PackedColor& pixel, const SxVec3& normal,
                           const SxMaterial& material, float t, float height, int x, int y) const
{
    uint8_t bytes[4];
    storePixel(bytes, pixel);
    PixelShader(*this, material).shade(image, bytes, normal, t, height, x, y);
    pixel = loadPixel(bytes);
}

// Keeps a sliding window of three height rows and works out normals one row at a time. The
// neighbouring rows are read from the height map even where they belong to another band, so the
// normals run on without a seam.
void SxShading::illuminateBand(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                               const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor,
                               const SxBounds& band) const
{
    const int width = dst.width;
    const int height = dst.height;
    // Both ends are inclusive and held inside dst; a band that lies wholly outside ends up with
    // left > right or top > bottom.
    const int left = std::max(truncateToInt(band.left), 0);
    const int right = std::min(truncateToInt(band.right), width - 1);
    const int top = std::max(truncateToInt(band.top), 0);
    const int bottom = std::min(truncateToInt(band.bottom), height - 1);
    if (left > right || top > bottom)
        return;

    const PixelShader shader(*this, material);
    const TextureRelief relief(material, width, height);
    // The neighbours of the outer columns take part in the normals too.
    const int firstColumn = std::max(left - 1, 0);
    const int lastColumn = std::min(right + 1, width - 1);
    // The copy keeps the height map unchanged while the texture relief is taken off. Buffers are
    // indexed by image column, hence their full width even for a narrow band.
    const auto fillHeights = [&](float* heights, int row)
    {
        const float* source = heightMap.getRow(row);
        std::copy(source + firstColumn, source + lastColumn + 1, heights + firstColumn);
        relief.subtractFromRow(heights, row, firstColumn, lastColumn);
    };

    // One allocation holds six rows: three of heights and three of normal components.
    const auto columns = static_cast<size_t>(width);
    std::vector<float> buffers(columns * 6);
    float* previous = buffers.data();
    float* current = previous + columns;
    float* next = current + columns;
    float* normalX = next + columns;
    float* normalY = normalX + columns;
    float* normalZ = normalY + columns;
    // On the image's first row there is no row above, so the row stands in for itself.
    fillHeights(previous, std::max(top - 1, 0));
    fillHeights(current, top);

    const float depth = normalDepth * 0.5f;
    const uint8_t surfaceAlpha = alphaOf(surfaceColor);
    for (int y = top; y <= bottom; ++y)
    {
        fillHeights(next, std::min(y + 1, height - 1));
        // Height differences across each pixel, the image's edge standing in
        // for the missing neighbour; then the unit normals.
        for (const int x : { left, right })
            normalX[x] = current[std::max(x - 1, 0)] - current[std::min(x + 1, width - 1)];
        // Inner columns need no clamping, since the loop above has already dealt with both ends of
        // the band.
        for (int x = std::max(left, 1); x <= std::min(right, width - 2); ++x)
            normalX[x] = current[x - 1] - current[x + 1];
        for (int x = left; x <= right; ++x)
        {
            // The left neighbour minus the right one makes the normal lean downhill. normalX holds
            // this difference until the unit value overwrites it, so gx has to be read first. With
            // gx = 0.03, gy = 0 and depth = 0.04 the length is 0.05 and the normal (0.6, 0, 0.8);
            // flat ground gives (0, 0, 1).
            const float gx = normalX[x];
            const float gy = previous[x] - next[x];
            const float length = std::sqrt(gx * gx + gy * gy + depth * depth);
            normalX[x] = gx / length;
            normalY[x] = gy / length;
            normalZ[x] = depth / length;
        }

        const uint8_t* maskRow = mask != nullptr ? mask->getRow(y) : nullptr;
        uint8_t* pixel = dst.getRow(y) + static_cast<size_t>(left) * SxImageRgbaBytes::bytesPerPixel;
        for (int x = left; x <= right; ++x, pixel += SxImageRgbaBytes::bytesPerPixel)
        {
            const int coverage = maskRow != nullptr ? maskRow[x] : 255;
            if (coverage == 0)
                continue;
            uint8_t shaded[4];
            // With a surface colour the old pixel is replaced, not tinted, and the mask goes into
            // the alpha: surface alpha 200 at coverage 128 gives 100.
            if (useSurfaceColor)
            {
                storePixel(shaded, surfaceColor);
                shaded[PixelBytes::alpha] = static_cast<uint8_t>(surfaceAlpha * coverage / 255);
            }
            else
            {
                std::copy(pixel, pixel + 4, shaded);
            }
            // Shading adds the light's alpha to the pixel's, so the value from before is kept and
            // put back unless the item is lit as translucent.
            const uint8_t ownAlpha = shaded[PixelBytes::alpha];
            const SxVec3 normal { normalX[x], normalY[x], normalZ[x] };
            shader.shade(&src, shaded, normal, static_cast<float>(coverage) / 255.0f * factor, current[x], x, y);
            if (!illuminateAsTranslucent)
                shaded[PixelBytes::alpha] = ownAlpha;
            std::copy(shaded, shaded + 4, pixel);
        }
        // Moves the window down a row by swapping pointers. next ends up on the oldest buffer,
        // which the next pass refills.
        std::swap(previous, current);
        std::swap(current, next);
    }
}

void SxShading::illuminate(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                           const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor,
                           SxBounds* rect) const
{
    illuminate(src, dst, mask, heightMap, material, factor, rect, processorCount());
}

void SxShading::illuminate(const SxImageRgbaBytes& src, SxImageRgbaBytes& dst, const SxImageAlphaByte* mask,
                           const SxImageAlphaFloat& heightMap, const SxMaterial& material, float factor,
                           SxBounds* rect, int processors) const
{
    const int width = src.width;
    const int height = src.height;
    // dst must match src exactly, while the height map and the mask may be larger.
    const bool sizesMatch = dst.width == width && dst.height == height && heightMap.width >= width
                            && heightMap.height >= height
                            && (mask == nullptr || (mask->width >= width && mask->height >= height));
    if (src.isEmpty() || dst.isEmpty() || heightMap.isEmpty() || (mask != nullptr && mask->isEmpty()) || !sizesMatch)
        return;

    if (rect != nullptr)
    {
        // Both edges are inclusive, hence the minus 1. The caller sees the clipped rectangle;
        // after the early return above it is left unchanged.
        rect->clipTo(SxBounds(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1)));
        illuminateBand(src, dst, mask, heightMap, material, factor, *rect);
        return;
    }

    const auto rowsOf = [width](const IlluminationBand& band)
    {
        return SxBounds(0.0f, static_cast<float>(band.firstRow), static_cast<float>(width - 1),
                        static_cast<float>(band.lastRow));
    };
    const std::vector<IlluminationBand> bands = splitIlluminationRows(height, processors);
    std::vector<std::unique_ptr<Illuminate3DThread>> workers;
    // Stops before the last band, which the calling thread takes itself.
    for (size_t i = 0; i + 1 < bands.size(); ++i)
    {
        // A band without rows gets no thread.
        if (bands[i].lastRow < bands[i].firstRow)
            continue;
        // The workers share this shading, so it must not be changed until they have finished.
        workers.push_back(std::make_unique<Illuminate3DThread>(*this, src, dst, mask, heightMap, material, factor,
                                                               rowsOf(bands[i])));
        workers.back()->startThread();
    }
    illuminateBand(src, dst, mask, heightMap, material, factor, rowsOf(bands.back()));
    // The workers use the caller's images, so illuminate must not return before each of them is
    // done.
    for (const auto& worker : workers)
        worker->waitForThreadToExit();
}
