#pragma once

// Prints benchmark figures in the one form bench/run.sh collects:
//   ROW <name> <unit> <min> <median> <max> <count>
//   RATIO <name> <value> <goal>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Figures
{
    double min = 0;
    double median = 0;
    double max = 0;
};

inline Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    if (n == 0)
        return {};
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

inline Figures row(const std::string &name, const std::string &unit, const std::vector<double> &values)
{
    const Figures f = figures(values);
    std::printf("ROW %s %s %.3f %.3f %.3f %zu\n", name.c_str(), unit.c_str(), f.min, f.median, f.max, values.size());
    std::fflush(stdout);
    return f;
}

inline void ratio(const std::string &name, double value, const std::string &goal)
{
    std::printf("RATIO %s %.3f %s\n", name.c_str(), value, goal.c_str());
    std::fflush(stdout);
}

} // namespace bench
