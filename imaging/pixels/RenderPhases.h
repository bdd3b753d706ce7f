#pragma once

#include <chrono>
#include <string>
#include <vector>

// Where the time of a long job goes, for the benchmarks: each named stretch
// adds its time to that name's total. Nothing is kept, and a stretch costs
// one flag read, until a caller starts the record.
namespace RenderPhases
{
    // A stretch either runs on the job's own thread (its time is wall time) or
    // once per piece on the render workers (the totals are the workers' time
    // added up, which may exceed the wall time of the work).
    enum class Kind
    {
        wall,
        summedOverWorkers
    };

    struct Total
    {
        std::string name;
        Kind kind = Kind::wall;
        double seconds = 0;
        int count = 0;
    };

    // Clears the totals and keeps them from now on.
    void startRecord();
    // The totals in the order their names first came, and no record from now on.
    std::vector<Total> finishRecord();

    // Adds the time from its making to its end to the name's total, while a record runs; next ends
    // the stretch so far and starts one of another name, for stretches that follow each other.
    class Scope
    {
    public:
        explicit Scope(const char* name, Kind kind = Kind::wall);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        void next(const char* nextName);

    private:
        void add(std::chrono::steady_clock::time_point end) const;

        const char* name;
        Kind kind;
        bool recording;
        std::chrono::steady_clock::time_point start;
    };
} // namespace RenderPhases
