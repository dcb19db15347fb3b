#ifndef ZECAMENUM_H
#define ZECAMENUM_H

#include <QByteArray>
#include <QList>

#include <cstring>

// The device lists of the camera page hold at most this many records.
constexpr int ZE_MAX_DEVICES = 16;

// One hot-plug difference between the listed devices and what the SDK lists
// now: devices that stay keep their place and their old record, new ones join
// at the end in the SDK's order when accept() takes them, and the ids of the
// vanished ones are reported. Counts are clamped to 0..16 whatever the SDK
// claims, and each new entry is matched at most once, so an SDK listing one
// id twice can neither grow the list past 16 nor hide a device.
template <typename Dev>
struct ZeEnumDiff {
    Dev list[ZE_MAX_DEVICES];
    int count = 0;
    QList<QByteArray> gone;
};

// The id of a record, up to its first zero within the field.
template <typename Dev>
QByteArray zeDeviceId(const Dev& d)
{
    return QByteArray(d.id, int(qstrnlen(d.id, sizeof(d.id))));
}

template <typename Dev, typename Accept>
ZeEnumDiff<Dev> zeEnumDiff(const Dev* oldList, long long oldCount, const Dev* newList,
                           long long newCount, Accept accept)
{
    const int nOld = int(qBound(0LL, oldCount, (long long)ZE_MAX_DEVICES));
    const int nNew = int(qBound(0LL, newCount, (long long)ZE_MAX_DEVICES));
    ZeEnumDiff<Dev> out;
    std::memset(out.list, 0, sizeof(out.list));
    bool newcomer[ZE_MAX_DEVICES];
    for (int i = 0; i < nNew; ++i)
        newcomer[i] = true;

    for (int o = 0; o < nOld; ++o) {
        int found = -1;
        for (int n = 0; n < nNew && found < 0; ++n) {
            if (newcomer[n] && std::memcmp(oldList[o].id, newList[n].id, sizeof(oldList[o].id)) == 0)
                found = n;
        }
        if (found >= 0) {
            newcomer[found] = false;
            out.list[out.count++] = oldList[o];
        } else {
            out.gone.append(zeDeviceId(oldList[o]));
        }
    }
    // A duplicate that lost its partner is not a vanished device while one
    // record of its id stays.
    for (int g = out.gone.size() - 1; g >= 0; --g) {
        for (int k = 0; k < out.count; ++k) {
            if (out.gone[g] == zeDeviceId(out.list[k])) {
                out.gone.removeAt(g);
                break;
            }
        }
    }
    for (int n = 0; n < nNew && out.count < ZE_MAX_DEVICES; ++n) {
        if (newcomer[n] && accept(newList[n]))
            out.list[out.count++] = newList[n];
    }
    return out;
}

#endif
