// Searches the base patterns of the odd teams round robin and writes data/bicyclicteams.txt:
//   teampatterns [FILE]      writes FILE (default bicyclicteams.txt in the current folder)
//   teampatterns --check FILE  exits 1 unless FILE holds exactly what the search finds
// For T teams the rotating teams form the cycle 1..n (n = T - 1, or T - 3 when T mod 8 = 5,
// where teams T - 2 and T - 1 stay put); a pair of rounds moves every rotating team on by one
// place, and there are h = n / 2 such pairs. So a base pair {s, s + d} covers the pairs of
// distance d starting at s .. s + h - 1, and its antipode {s + h, s + h + d} the rest. The
// three-way base is {1, 1 + h}, which covers distance h. The search picks, for every other
// distance d, a start s; every rotating team but 1 and 1 + h must then lie in exactly two base
// pairs (one for each round of a pair), which is an exact cover on the cycle of length h and
// is solved by randomised backtracking. The base pairs form even cycles; taking their edges
// alternately gives pattern A (even rounds) and pattern B (odd rounds). Every result is built
// and validated with the program's own schedule before it is written.

#include "generators/oddteams.h"
#include "store/textfile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace tavrin;

namespace {

struct Edge {
    int a;
    int b;
};

struct Search {
    int h;
    std::vector<int> need;      // how often each place of the cycle of length h must still be covered
    std::vector<int> distances; // the distances still to place, longest first
    std::map<int, int> start;   // distance -> start on the cycle of length h
    std::mt19937 random;
    long steps = 0;

    bool Place(std::size_t index)
    {
        if (++steps > 2000000)
            return false;
        if (index == distances.size())
            return std::all_of(need.begin(), need.end(), [](int n) { return n == 0; });
        const int d = distances[index];
        std::vector<int> places(static_cast<std::size_t>(h));
        for (int i = 0; i < h; ++i)
            places[static_cast<std::size_t>(i)] = i;
        std::shuffle(places.begin(), places.end(), random);
        for (int a : places) {
            const int b = (a + d) % h;
            if (a == b || need[a] == 0 || need[b] == 0)
                continue;
            --need[a];
            --need[b];
            start[d] = a;
            if (Place(index + 1))
                return true;
            ++need[a];
            ++need[b];
        }
        return false;
    }
};

int OnCycle(int value, int n)
{
    value %= n;
    return value == 0 ? n : value;
}

// Splits a 2-regular set of edges into two perfect matchings; nothing when a cycle is odd.
std::optional<std::pair<std::vector<Edge>, std::vector<Edge>>> Alternate(const std::vector<Edge> &edges)
{
    std::map<int, std::vector<std::size_t>> at;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        at[edges[i].a].push_back(i);
        at[edges[i].b].push_back(i);
    }
    std::vector<int> colour(edges.size(), -1);
    for (std::size_t first = 0; first < edges.size(); ++first) {
        if (colour[first] >= 0)
            continue;
        std::size_t edge = first;
        int node = edges[first].a;
        int next = 0;
        while (colour[edge] < 0) {
            colour[edge] = next;
            next ^= 1;
            const int other = edges[edge].a == node ? edges[edge].b : edges[edge].a;
            const std::vector<std::size_t> &around = at[other];
            const std::size_t following = around[0] == edge ? around[1] : around[0];
            node = other;
            edge = following;
        }
    }
    std::pair<std::vector<Edge>, std::vector<Edge>> result;
    std::map<int, int> seenA, seenB;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto &seen = colour[i] == 0 ? seenA : seenB;
        if (seen[edges[i].a]++ || seen[edges[i].b]++)
            return std::nullopt;
        (colour[i] == 0 ? result.first : result.second).push_back(edges[i]);
    }
    return result;
}

std::string PatternLine(int teams, char name, const Edge &threeWay, const std::vector<Edge> &pairs)
{
    auto item = [](const Edge &edge) {
        char text[32];
        std::snprintf(text, sizeof text, "%d %2d", edge.a, edge.b);
        return std::string(text);
    };
    std::string line = std::to_string(teams) + name + "," + item(threeWay);
    for (const Edge &edge : pairs)
        line += "," + item(edge);
    return line;
}

// One attempt for `teams`; the two pattern lines, or nothing.
std::optional<std::pair<std::string, std::string>> Attempt(int teams, std::mt19937 &random)
{
    const bool special = teams % 8 == 5;
    const int n = special ? teams - 3 : teams - 1;
    const int h = n / 2;
    Search search{h, std::vector<int>(static_cast<std::size_t>(h), 2), {}, {}, std::mt19937(random()), 0};
    search.need[1 % h] = 0;
    std::vector<int> fixedPlaces;
    if (special) {
        // Teams T - 2 and T - 1 each meet one place and its antipode.
        std::vector<int> places;
        for (int i = 0; i < h; ++i)
            if (i != 1 % h)
                places.push_back(i);
        std::shuffle(places.begin(), places.end(), random);
        fixedPlaces = {places[0], places[1]};
        for (int place : fixedPlaces)
            --search.need[static_cast<std::size_t>(place)];
    }
    // Special counts meet distance 1 in their fixed last two rounds.
    for (int d = h - 1; d >= (special ? 2 : 1); --d)
        search.distances.push_back(d);
    if (!search.Place(0))
        return std::nullopt;

    std::vector<Edge> edges;
    for (const auto &[d, a] : search.start) {
        edges.push_back({OnCycle(a, n), OnCycle(a + d, n)});
        edges.push_back({OnCycle(a + h, n), OnCycle(a + h + d, n)});
    }
    for (std::size_t i = 0; i < fixedPlaces.size(); ++i) {
        const int fixedTeam = teams - 2 + static_cast<int>(i);
        edges.push_back({fixedTeam, OnCycle(fixedPlaces[i], n)});
        edges.push_back({fixedTeam, OnCycle(fixedPlaces[i] + h, n)});
    }
    const auto matchings = Alternate(edges);
    if (!matchings)
        return std::nullopt;
    const Edge threeWay{1, 1 + h};
    return std::pair{PatternLine(teams, 'A', threeWay, matchings->first),
                     PatternLine(teams, 'B', threeWay, matchings->second)};
}

} // namespace

int main(int argc, char **argv)
{
    const bool check = argc > 2 && std::string(argv[1]) == "--check";
    const std::string path = argc > 1 ? argv[argc - 1] : "bicyclicteams.txt";
    std::vector<std::string> lines;
    for (int teams = kMinRoundRobinTeams; teams <= kMaxRoundRobinTeams; teams += 2) {
        const auto begin = std::chrono::steady_clock::now();
        std::mt19937 random(static_cast<unsigned>(teams));
        int attempts = 0;
        bool found = false;
        while (!found && attempts < 1000) {
            ++attempts;
            const auto pair = Attempt(teams, random);
            if (!pair)
                continue;
            std::vector<std::string> trial = lines;
            trial.push_back(pair->first);
            trial.push_back(pair->second);
            // 45 teams play blocks of 15; their own lines are searched and checked all the same.
            if (!TOddTeamsSchedule::Build(teams, trial, false).Validate())
                continue;
            lines = std::move(trial);
            found = true;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (!found) {
            std::cerr << teams << " teams: no pattern found in " << attempts << " attempts\n";
            return 1;
        }
        std::cout << teams << " teams: " << attempts << " attempt(s), " << seconds << " s\n";
    }
    std::vector<std::string_view> views(lines.begin(), lines.end());
    if (check) {
        if (ReadTextLines(path) == lines)
            return 0;
        std::cerr << path << " differs from what the search finds\n";
        return 1;
    }
    WriteTextLines(path, views);
    std::cout << "wrote " << lines.size() << " lines to " << path << "\n";
    return 0;
}
