/*
 * Simulates a camera SDK's device list, open handles and hot-plug notices for one Sdk value.
 * Devices come from a watched list file or a single built-in default, and changes flow from
 * m_devices into each open Handle, then to the hub thread, which runs the hot-plug callback. Locks
 * nest in one order: m_cbm, then m_m, then a handle's own m; m_jm guards just the journal. Methods
 * ending in Locked expect the caller to hold m_m. Threads are joined with m_m released, so that a
 * callback still running can finish its calls into the library.
 */
#include "simcore.h"
#include "params.h"

#include "kelsim.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace kelsim {

namespace {
// Counted in lines, not bytes.
constexpr size_t kJournalMax = 65536;
constexpr auto kPollInterval = std::chrono::milliseconds(250);

std::string trim(const std::string& s)
{
    // For "  ab " a is 2 and b is 3, so the length b - a + 1 is 2. A string of nothing but
    // whitespace comes back empty.
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Compares identity and order but not picture, failMask or frameSize, so a change to those
// settings alone raises no hot-plug notice.
bool sameList(const std::vector<Device>& a, const std::vector<Device>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].profile != b[i].profile ||
            a[i].vid != b[i].vid || a[i].pid != b[i].pid)
            return false;
    return true;
}

// Returns the full length without the terminator, whatever was copied. With "hello" and size 4,
// buf gets "hel" plus the terminator and the result is 5; a result of size or more means the text
// was cut. A null buf just asks for the length.
unsigned copyOut(const std::string& s, char* buf, unsigned size)
{
    if (buf && size > 0) {
        size_t n = std::min<size_t>(s.size(), size - 1);
        std::memcpy(buf, s.data(), n);
        buf[n] = '\0';
    }
    return static_cast<unsigned>(s.size());
}
} // namespace

std::string fmtStr(const char* s)
{
    if (!s)
        return "null";
    return std::string("\"") + s + "\"";
}

// Gives a fixed label instead of the address, so the text does not vary from run to run.
std::string fmtPtr(const void* p, const char* nonNull)
{
    return p ? nonNull : "null";
}

// ---------------------------------------------------------------- Library

Library::Library(Sdk sdk, Delivery d) : deliver(std::move(d)), m_sdk(sdk)
{
    const char* env = std::getenv(sdk == Sdk::Cam ? "KELCAM_SIM" : "KELSAM_SIM");
    // An empty variable counts as unset and leaves the built-in device in place.
    if (env && *env) {
        m_listFile = env;
        m_watchFile = true;
    }
    {
        std::lock_guard<std::mutex> l(m_m);
        loadStartupLocked();
    }
    // The hub starts after the list and its stamp are loaded, so its first poll has something to
    // compare with.
    m_hub = std::thread([this] { hubLoop(); });
    m_hubId = m_hub.get_id();
}

Library::~Library()
{
    {
        std::lock_guard<std::mutex> l(m_m);
        // Set under m_m so the hub cannot miss it between testing its wait condition and going to
        // sleep.
        m_quit = true;
    }
    m_cv.notify_all();
    if (m_hub.joinable())
        m_hub.join();
    // Handles the program never closed: stop their threads before the code goes away.
    std::map<void*, Handle*> left;
    {
        std::lock_guard<std::mutex> l(m_m);
        // Once the map is empty, withHandle and close no longer find these pointers, which leaves
        // this loop as the one place that frees them.
        left.swap(m_handles);
    }
    for (auto& kv : left) {
        Handle* h = kv.second;
        {
            std::lock_guard<std::mutex> hl(h->m);
            h->stop = true;
        }
        h->cv.notify_all();
        if (h->worker.joinable())
            h->worker.join();
        delete h;
    }
}

void Library::log(const std::string& line)
{
    std::lock_guard<std::mutex> l(m_jm);
    m_journal.push_back(line);
    while (m_journal.size() > kJournalMax)
        m_journal.pop_front();
}

// Looks the pointer up by value without dereferencing it, so a closed handle gives "h?". It takes
// m_m, which is not recursive, so it must not be called from inside withHandle's fn.
std::string Library::handleName(const void* h)
{
    if (!h)
        return "h0";
    std::lock_guard<std::mutex> l(m_m);
    auto it = m_handles.find(const_cast<void*>(h));
    if (it == m_handles.end())
        return "h?";
    return "h" + std::to_string(it->second->serial);
}

// Each line reads id|profile|name|vid:pid, with the last two optional. Blank lines, # comments,
// unknown profiles, ids over 63 characters and repeated ids are skipped, so the first line with a
// given id wins.
bool Library::readListFile(std::vector<Device>& out)
{
    out.clear();
    std::ifstream in(m_listFile);
    if (!in)
        return true; // a missing file is an empty list
    std::string line;
    while (std::getline(in, line) && out.size() < KELSIM_MAX_PLUGGED) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string part;
        while (std::getline(ss, part, '|'))
            f.push_back(trim(part));
        if (f.size() < 2 || f[0].empty() || f[0].size() > 63)
            continue;
        const Profile* p = findProfile(m_sdk, f[1].c_str());
        if (!p)
            continue;
        bool dup = false;
        for (const Device& d : out)
            dup = dup || d.id == f[0];
        if (dup)
            continue;
        Device d;
        d.id = f[0];
        d.profile = p;
        // An empty third field falls back to the model, which lets a line give the fourth field
        // without a name, as in "a|key||1a2b:3c".
        d.name = (f.size() > 2 && !f[2].empty()) ? f[2].substr(0, 63) : p->model;
        d.vid = p->vid;
        d.pid = p->pid;
        if (m_sdk == Sdk::Sam && f.size() > 3) {
            unsigned v = 0, q = 0;
            // Both numbers are hexadecimal and must fit 16 bits; otherwise the profile's pair
            // stays. "1a2b:3c" gives 0x1a2b and 0x3c, while "12345:1" is ignored.
            if (std::sscanf(f[3].c_str(), "%x:%x", &v, &q) == 2 && v <= 0xffff && q <= 0xffff) {
                d.vid = static_cast<unsigned short>(v);
                d.pid = static_cast<unsigned short>(q);
            }
        }
        out.push_back(d);
    }
    return true;
}

void Library::loadStartupLocked()
{
    std::vector<Device> list;
    if (m_watchFile) {
        struct stat st;
        // Adding the size to the time in nanoseconds lets a rewrite of different length show even
        // when the timestamp stays the same; -1 stands for a missing file. The stamp is taken
        // before reading, so an edit made in between shows up as a new stamp at the next poll.
        m_fileStamp = (::stat(m_listFile.c_str(), &st) == 0)
                          ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size
                          : -1;
        readListFile(list);
    } else {
        const Profile* p = findProfile(m_sdk, defaultProfile(m_sdk));
        Device d;
        d.id = m_sdk == Sdk::Cam ? "kelcam-0" : "kelsam-0";
        d.name = p->model;
        d.profile = p;
        d.vid = p->vid;
        d.pid = p->pid;
        list.push_back(d);
    }
    m_devices = list;
}

// Pushes device settings into the handles opened on them and wakes their workers. Handles keep
// copies, so each change to a device's settings has to end here.
void Library::applyToHandlesLocked()
{
    for (auto& kv : m_handles) {
        Handle* h = kv.second;
        const Device* dev = nullptr;
        for (const Device& d : m_devices)
            if (d.id == h->devId)
                dev = &d;
        std::lock_guard<std::mutex> hl(h->m);
        if (!dev) {
            // Stays set for the life of the handle: plugging the same id in again does not revive
            // it, and the program has to open a new one.
            h->unplugged = true;
            h->haveFrame = false;
        } else if (!h->unplugged) {
            h->picture = dev->picture;
            h->failMask = dev->failMask;
            h->frameSize = dev->frameSize;
        }
        h->kick = true;
        h->cv.notify_all();
    }
}

void Library::changedLocked()
{
    applyToHandlesLocked();
    // Changes while nobody listens are not kept for a later listener.
    if (m_hotRegistered) {
        // A count rather than a flag, so two changes in quick succession give two callbacks.
        ++m_pendingHotplug;
        m_cv.notify_all();
    }
}

std::vector<Device> Library::devices()
{
    std::lock_guard<std::mutex> l(m_m);
    return m_devices;
}

// A null name takes the model, and a negative vid or pid takes the profile's value. Null, empty,
// overlong or already present ids are refused, as is a full list.
int Library::plug(const char* id, const char* name, const char* profile, int vid, int pid)
{
    const Profile* p = findProfile(m_sdk, profile);
    if (!id || !*id || std::strlen(id) > 63 || !p)
        return -1;
    std::lock_guard<std::mutex> l(m_m);
    if (m_devices.size() >= KELSIM_MAX_PLUGGED)
        return -1;
    for (const Device& d : m_devices)
        if (d.id == id)
            return -1;
    Device d;
    d.id = id;
    d.name = name ? std::string(name).substr(0, 63) : p->model;
    d.profile = p;
    d.vid = vid >= 0 ? static_cast<unsigned short>(vid) : p->vid;
    d.pid = pid >= 0 ? static_cast<unsigned short>(pid) : p->pid;
    m_devices.push_back(d);
    changedLocked();
    return 0;
}

int Library::unplug(const char* id)
{
    if (!id)
        return -1;
    std::lock_guard<std::mutex> l(m_m);
    auto it = std::find_if(m_devices.begin(), m_devices.end(), [&](const Device& d) { return d.id == id; });
    if (it == m_devices.end())
        return -1;
    m_devices.erase(it);
    changedLocked();
    return 0;
}

// Moves the named devices to the front in the given order and keeps the rest behind them: a, b, c
// with ids {c} becomes c, a, b. An unknown or repeated id returns -1 with the list untouched,
// because the work is done on copies.
int Library::reorder(const char* const* ids, unsigned n)
{
    std::lock_guard<std::mutex> l(m_m);
    std::vector<Device> front, rest = m_devices;
    for (unsigned i = 0; i < n; ++i) {
        if (!ids || !ids[i])
            return -1;
        auto it = std::find_if(rest.begin(), rest.end(), [&](const Device& d) { return d.id == ids[i]; });
        if (it == rest.end())
            return -1;
        front.push_back(*it);
        rest.erase(it);
    }
    front.insert(front.end(), rest.begin(), rest.end());
    m_devices = front;
    changedLocked();
    return 0;
}

unsigned Library::count()
{
    std::lock_guard<std::mutex> l(m_m);
    return static_cast<unsigned>(m_devices.size());
}

// A null id means every device and succeeds even when there are none. Handles are updated without
// a hot-plug notice.
int Library::setPicture(const char* id, int picture)
{
    if (picture < KELSIM_PICTURE_SPECIMEN || picture > KELSIM_PICTURE_CARD)
        return -1;
    std::lock_guard<std::mutex> l(m_m);
    bool found = false;
    for (Device& d : m_devices)
        if (!id || d.id == id) {
            d.picture = picture;
            found = true;
        }
    if (!found && id)
        return -1;
    applyToHandlesLocked();
    return 0;
}

int Library::setFailures(const char* id, unsigned mask)
{
    std::lock_guard<std::mutex> l(m_m);
    if (!id) {
        // Kept apart from the per-device masks and combined with them at each check, so it applies
        // to open handles at once and clearing it leaves their own masks intact.
        m_globalFail = mask;
        return 0;
    }
    for (Device& d : m_devices)
        if (d.id == id) {
            d.failMask = mask;
            applyToHandlesLocked();
            return 0;
        }
    return -1;
}

int Library::setFrameSize(const char* id, int w, int h)
{
    // Both sides must be zero or neither: 0x0 is accepted, 640x0 is not.
    if (!id || w < 0 || h < 0 || (w == 0) != (h == 0))
        return -1;
    std::lock_guard<std::mutex> l(m_m);
    for (Device& d : m_devices)
        if (d.id == id) {
            d.frameSize = {w, h};
            applyToHandlesLocked();
            return 0;
        }
    return -1;
}

void Library::setFrameRate(int fps)
{
    m_fpsOverride = std::max(0, fps);
    std::lock_guard<std::mutex> l(m_m);
    for (auto& kv : m_handles) {
        std::lock_guard<std::mutex> hl(kv.second->m);
        kv.second->kick = true;
        kv.second->cv.notify_all();
    }
}

// Queues the event on handles that are streaming at this moment; the others do not get it later.
void Library::injectEvent(unsigned ev, unsigned id, long value)
{
    std::lock_guard<std::mutex> l(m_m);
    for (auto& kv : m_handles) {
        Handle* h = kv.second;
        std::lock_guard<std::mutex> hl(h->m);
        if (h->streaming) {
            h->injected.push_back({static_cast<long>(ev), static_cast<long>(id), value});
            h->kick = true;
            h->cv.notify_all();
        }
    }
}

// Raises a notice without changing the device list, and does nothing while no callback is
// registered.
void Library::fireHotplug()
{
    std::lock_guard<std::mutex> l(m_m);
    if (!m_hotRegistered)
        return;
    ++m_pendingHotplug;
    m_cv.notify_all();
}

// Oldest lines come first, so a buffer that is too small loses the newest ones.
unsigned Library::journal(char* buf, unsigned size)
{
    std::string all;
    {
        std::lock_guard<std::mutex> l(m_jm);
        for (const std::string& s : m_journal) {
            all += s;
            all += '\n';
        }
    }
    return copyOut(all, buf, size);
}

void Library::clearJournal()
{
    std::lock_guard<std::mutex> l(m_jm);
    m_journal.clear();
}

unsigned Library::openHandles()
{
    std::lock_guard<std::mutex> l(m_m);
    return static_cast<unsigned>(m_handles.size());
}

// One line per profile: key, sizes such as 640x480,320x240, fps and description, separated by
// tabs.
unsigned Library::profileList(char* buf, unsigned size)
{
    std::string s;
    for (const Profile& p : profiles(m_sdk)) {
        s += p.key;
        s += '\t';
        for (size_t i = 0; i < p.sizes.size(); ++i) {
            if (i)
                s += ',';
            s += std::to_string(p.sizes[i].w) + "x" + std::to_string(p.sizes[i].h);
        }
        s += '\t' + std::to_string(p.fps) + '\t' + p.description + '\n';
    }
    return copyOut(s, buf, size);
}

// Restores the startup devices and settings but leaves open handles open. Serials restart, so the
// next handle opened is h1.
void Library::reset()
{
    m_fpsOverride = 0;
    m_quickStart = true;
    clearJournal();
    std::lock_guard<std::mutex> l(m_m);
    std::vector<Device> old = m_devices;
    m_globalFail = 0;
    m_serial = 0;
    m_hotplugCount = 0;
    loadStartupLocked();
    if (!sameList(old, m_devices))
        changedLocked();
    else
        applyToHandlesLocked();
}

// From other threads this waits for a running callback to end, so the old callback is no longer
// executing on return. The caller must therefore not hold a lock which that callback needs.
void Library::setHotplug(void* cb, void* ctx)
{
    // From inside a hot-plug callback the lock is already ours.
    if (std::this_thread::get_id() == m_hubId) {
        m_hotCb = cb;
        m_hotCtx = ctx;
    } else {
        std::lock_guard<std::mutex> l(m_cbm);
        m_hotCb = cb;
        m_hotCtx = ctx;
    }
    std::lock_guard<std::mutex> l(m_m);
    m_hotRegistered = cb != nullptr;
    // Drops notices queued for the callback being removed, so that a later listener does not
    // receive them.
    if (!cb)
        m_pendingHotplug = 0;
}

// Holds m_m except while waiting and while delivering a callback. Each turn polls the list file,
// then delivers at most one pending notice.
void Library::hubLoop()
{
    std::unique_lock<std::mutex> l(m_m);
    while (!m_quit) {
        if (m_pendingHotplug == 0)
            m_cv.wait_for(l, kPollInterval, [&] { return m_quit || m_pendingHotplug > 0; });
        if (m_quit)
            break;
        if (m_watchFile) {
            struct stat st;
            long long stamp = (::stat(m_listFile.c_str(), &st) == 0)
                                  ? static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size
                                  : -1;
            if (stamp != m_fileStamp) {
                m_fileStamp = stamp;
                std::vector<Device> list;
                readListFile(list);
                // Keep what tests set on devices that stay.
                for (Device& d : list)
                    for (const Device& o : m_devices)
                        if (o.id == d.id) {
                            d.picture = o.picture;
                            d.failMask = o.failMask;
                            d.frameSize = o.frameSize;
                        }
                // A file that was merely touched has a new stamp but the same devices, and causes
                // no notice.
                if (!sameList(list, m_devices)) {
                    m_devices = list;
                    changedLocked();
                }
            }
        }
        if (m_pendingHotplug > 0) {
            // Counted down before unlocking, so setHotplug can zero the count during the callback
            // without it going below zero afterwards.
            --m_pendingHotplug;
            // Released so the callback can call back into methods that lock m_m, such as devices
            // or open.
            l.unlock();
            {
                std::lock_guard<std::mutex> cl(m_cbm);
                // Checked again here because the callback may have been removed after the notice
                // was queued.
                if (m_hotCb && deliver.hotplug) {
                    deliver.hotplug(m_hotCb, m_hotCtx);
                    ++m_hotplugCount;
                }
            }
            l.lock();
        }
    }
}

// ---------------------------------------------------------------- handles

Handle* Library::open(const char* id)
{
    if (!id)
        return nullptr;
    std::lock_guard<std::mutex> l(m_m);
    const Device* dev = nullptr;
    for (const Device& d : m_devices)
        if (d.id == id)
            dev = &d;
    if (!dev || dev->profile->failOpen || ((m_globalFail | dev->failMask) & KELSIM_FAIL_OPEN))
        return nullptr;
    Handle* h = new Handle;
    h->lib = this;
    h->serial = ++m_serial;
    h->devId = dev->id;
    h->profile = dev->profile;
    h->picture = dev->picture;
    h->failMask = dev->failMask;
    h->frameSize = dev->frameSize;
    for (int i = 0; i < P_COUNT; ++i)
        h->p[i] = paramRange(*dev->profile, i).def;
    m_handles[h] = h;
    // Started last, when all the fields the worker may read are filled in.
    h->worker = std::thread([this, h] { streamLoop(h); });
    return h;
}

void Library::close(Handle* h)
{
    {
        std::lock_guard<std::mutex> l(m_m);
        // Erasing under m_m lets one caller through; a second close of the same handle finds
        // nothing and returns.
        if (!m_handles.erase(h))
            return;
    }
    h->closing = true;
    bool self = false;
    {
        std::lock_guard<std::mutex> hl(h->m);
        h->stop = true;
        self = std::this_thread::get_id() == h->worker.get_id();
        // Set together with stop under the handle's lock, so the worker cannot see the stop
        // without also knowing whether it must free the handle.
        h->selfDelete = self;
    }
    h->cv.notify_all();
    if (self) {
        // Closed from its own callback: the thread ends after it returns and frees the handle.
        h->worker.detach();
        return;
    }
    // A thread cannot join itself, which is why the case above detaches instead.
    h->worker.join();
    delete h;
}

// Runs fn with m_m and the handle's lock held. Since close needs m_m to remove the handle, it
// cannot be freed while fn runs. In turn, fn must not call methods that take either lock.
int Library::withHandle(void* hp, const std::function<int(Handle&)>& fn, bool allowUnplugged)
{
    std::lock_guard<std::mutex> l(m_m);
    auto it = m_handles.find(hp);
    if (it == m_handles.end())
        return -1;
    Handle& h = *it->second;
    std::lock_guard<std::mutex> hl(h.m);
    if (h.unplugged && !allowUnplugged)
        return -1;
    return fn(h);
}

// Needs both locks held, as inside withHandle: m_m covers the global mask and the handle's lock
// its own.
bool Library::failing(Handle& h, unsigned bit)
{
    return ((m_globalFail | h.failMask) & bit) != 0;
}

int Library::startStream(Handle* hp, void* cb, void* ctx)
{
    return withHandle(hp, [&](Handle& h) {
        if (h.profile->failStream || failing(h, KELSIM_FAIL_STREAM))
            return -1;
        h.evCb = cb;
        h.evCtx = ctx;
        h.streaming = true;
        h.frameCounter = 0;
        // A frame left from an earlier stream must not be pulled as part of the new one.
        h.haveFrame = false;
        h.kick = true;
        h.cv.notify_all();
        return 0;
    });
}


int Library::selectSize(void* h, unsigned index)
{
    return withHandle(h, [&](Handle& d) {
        if (index >= d.profile->sizes.size())
            return -1;
        if (d.sizeIndex != index) {
            d.sizeIndex = index;
            // The stored frame has the old size. Choosing the current index again keeps it.
            d.haveFrame = false;
        }
        return 0;
    });
}

int Library::size(void* h, int* w, int* hh)
{
    return withHandle(h, [&](Handle& d) {
        const Size s = d.profile->sizes[d.sizeIndex];
        if (w)
            *w = s.w;
        if (hh)
            *hh = s.h;
        return 0;
    });
}

// buf must hold stride(frameW) * frameH bytes, as no length is passed to check against. A refused
// pull leaves framePulled unset, so the same frame can still be fetched afterwards.
int Library::pull(void* h, void* buf, int* w, int* hh)
{
    return withHandle(h, [&](Handle& d) {
        // Like a camera's pull mode: the newest frame, once; nothing new, no frame.
        if (!buf || !d.haveFrame || d.framePulled || failing(d, KELSIM_FAIL_PULL))
            return -1;
        d.framePulled = true;
        std::memcpy(buf, d.frame.data(), static_cast<size_t>(Renderer::stride(d.frameW)) * d.frameH);
        if (w)
            *w = d.frameW;
        if (hh)
            *hh = d.frameH;
        return 0;
    });
}

} // namespace kelsim
