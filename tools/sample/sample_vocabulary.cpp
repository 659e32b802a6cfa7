/*
 * Builds the wording of the sample magazine from fixed phrase lists: headlines with search
 * keywords, product names, advertisements, paragraphs, subheadings and captions. Each Make
 * function draws phrases through PickFrom from the caller's SampleRandom and joins them with
 * templates, so the generator is the state that passes from one call to the next. The lists are
 * constant and are written to fit the grammar of the templates that use them. Changing a list's
 * length or the number of draws a template makes can therefore alter the text that later calls
 * produce from the same seed.
 */
#include "sample_vocabulary.h"

#include <cctype>
#include <string_view>

namespace {

using Words = std::vector<std::string_view>;

// Both views point at string literals, which live as long as the program, so a Thing can be copied
// freely.
struct Thing {
    std::string_view name; // a device or subject, title case
    std::string_view keywords; // words a reader might search for beside the title
};

// Names must be singular and carry no article, because the headline templates put "Your", "a
// Vintage" or an adjective in front of them and Plural adds the ending. "Power Supply" has to work
// as "Improving Your Power Supply" and as "Troubleshooting Power Supplies".
const std::vector<Thing> kRadioDevices = {
    { "Dipole Antenna", "wire balun" },
    { "Vertical Antenna", "radials ground" },
    { "Yagi Beam", "gain directional" },
    { "Magnetic Loop", "loop capacitor" },
    { "End-Fed Half-Wave Antenna", "wire transformer" },
    { "Delta Loop", "loop wire" },
    { "Preamplifier", "gain noise" },
    { "Power Supply", "regulator transformer" },
    { "Iambic Keyer", "CW paddle" },
    { "Transceiver", "SSB CW" },
    { "Regenerative Receiver", "detector tube" },
    { "Superhet Receiver", "mixer IF" },
    { "Crystal Transmitter", "oscillator CW" },
    { "Antenna Tuner", "matching network" },
    { "SWR Bridge", "reflected power" },
    { "Frequency Counter", "prescaler display" },
    { "Dummy Load", "resistor test" },
    { "Audio Filter", "bandpass op-amp" },
    { "Crystal Oscillator", "quartz stability" },
    { "Signal Generator", "test RF" },
    { "Battery Charger", "lead-acid portable" },
    { "Current Balun", "ferrite common-mode" },
    { "Noise Bridge", "impedance measurement" },
    { "Field-Strength Meter", "measurement detector" },
    { "Receiving Converter", "VHF mixer" },
    { "Linear Amplifier", "power tube" },
    { "Packet Modem", "digital AFSK" },
    { "Code Practice Oscillator", "Morse beginner" },
    { "Grid-Dip Meter", "resonance measurement" },
    { "Rotator Controller", "beam rotator" },
    { "VFO", "tuning stability" },
    { "Direct-Conversion Receiver", "product detector" },
    { "Lightning Arrestor", "safety ground" },
    { "Speech Processor", "audio SSB" },
    { "Beacon Keyer", "propagation beacon" },
};

// Unlike devices, these stand alone after "Understanding" or "Notes on" and before "Made Easy", so
// a name that needs an article brings its own. That article stays lower case for use inside a
// title; MakeFeatureHeadline capitalises it when it comes first.
const std::vector<Thing> kRadioConcepts = {
    { "Impedance Matching", "SWR tuner" },
    { "Ground Systems", "radials" },
    { "Ionospheric Propagation", "sunspots skip" },
    { "Sideband Suppression", "SSB filter" },
    { "Phase Noise", "oscillator" },
    { "Feed Line Losses", "coax ladder line" },
    { "Grounding and Bonding", "safety" },
    { "Surface-Mount Soldering", "SMD construction" },
    { "Crystal Filters", "ladder filter" },
    { "Toroid Winding", "inductor ferrite" },
    { "Digital Modes", "RTTY PSK" },
    { "Satellite Operation", "OSCAR uplink" },
    { "Contest Logging", "contest computer" },
    { "Lightning Protection", "safety ground" },
    { "Decibels", "gain measurement" },
    { "the Smith Chart", "impedance" },
    { "Transmission Lines", "coax velocity factor" },
    { "Mobile Installations", "car antenna" },
    { "Antenna Modeling", "software NEC" },
    { "QRP Operation", "low power" },
    { "Meteor Scatter", "VHF propagation" },
    { "Moonbounce", "EME" },
    { "Receiver Dynamic Range", "intermodulation" },
    { "Harmonic Suppression", "low-pass filter" },
    { "RF Interference", "TVI filter" },
    { "Station Layout", "operating" },
    { "DX Chasing", "DXCC pileup" },
    { "Emergency Communications", "public service" },
};

// Same grammar as kRadioDevices: a singular name without an article. MakeProductName also uses
// these names as they are after a model number.
const std::vector<Thing> kElectronicsDevices = {
    { "Audio Amplifier", "class AB output" },
    { "Bench Power Supply", "regulator adjustable" },
    { "Logic Probe", "TTL CMOS" },
    { "Function Generator", "waveform test" },
    { "Capacitance Meter", "measurement" },
    { "Microcontroller Thermostat", "temperature firmware" },
    { "Stepper Motor Driver", "motor control" },
    { "LED Dimmer", "PWM lighting" },
    { "Tube Preamp", "valve audio" },
    { "Headphone Amplifier", "audio op-amp" },
    { "Curve Tracer", "transistor test" },
    { "Battery Monitor", "voltage alarm" },
    { "Digital Clock", "counter display" },
    { "Light-Activated Switch", "photocell relay" },
    { "Soldering Station", "temperature tools" },
    { "Guitar Effects Pedal", "distortion audio" },
    { "Intercom", "audio speaker" },
    { "Programmable Timer", "relay control" },
    { "Metal Detector", "search coil" },
    { "Oscilloscope Probe", "test attenuation" },
    { "EPROM Programmer", "memory PC" },
    { "Infrared Remote Receiver", "IR decoder" },
    { "Data Logger", "serial memory" },
    { "Sound-Level Meter", "decibel audio" },
};

const std::vector<Thing> kElectronicsConcepts = {
    { "Op-Amp Circuits", "operational amplifier" },
    { "Printed Circuit Layout", "PCB etching" },
    { "Voltage Regulation", "regulator" },
    { "Switching Power Supplies", "inductor converter" },
    { "Negative Feedback", "amplifier" },
    { "Active Filters", "op-amp" },
    { "Logic Families", "TTL CMOS" },
    { "Heat Sinking", "thermal" },
    { "Shielding and Layout", "noise" },
    { "Component Tolerances", "resistors" },
    { "Serial Interfaces", "RS-232" },
    { "Battery Chemistry", "NiCd lithium" },
    { "Capacitor Types", "electrolytic" },
    { "Transistor Biasing", "bipolar" },
    { "Debouncing Switches", "logic" },
    { "Ground Loops", "hum" },
};

// Placed directly before a device name, often after An, which looks at the adjective's first
// letter and not the device's: "an Improved Keyer" but "a Rugged Intercom".
const Words kAdjectives = {
    "Simple",
    "Compact",
    "Portable",
    "Low-Noise",
    "Broadband",
    "Inexpensive",
    "High-Performance",
    "Homebrew",
    "Rugged",
    "Versatile",
    "Sensitive",
    "Stable",
    "Dual-Band",
    "Miniature",
    "Weatherproof",
    "Precision",
    "Solid-State",
    "Improved",
    "Lightweight",
    "No-Tune",
    "Fast",
};

// Follows "for" or "on" in radio headlines, so the entries that need an article include it: "for
// the Low Bands", "on 20 Meters".
const Words kBands = { "160 Meters", "80 Meters", "40 Meters", "30 Meters", "20 Meters", "17 Meters", "15 Meters",
    "10 Meters", "6 Meters", "2 Meters", "70 Centimeters", "the HF Bands", "the Low Bands", "VHF" };

// Used after "for", in titles such as "A Compact Intercom for the Workbench", with the article
// again part of the entry where one is needed.
const Words kPlaces = { "the Shack", "the Car", "Field Day", "the Apartment Dweller", "the Workbench", "the Attic",
    "the Backpacker", "the Beginner", "the Contester", "Small Lots", "the Traveler" };

const Words kNamesOfDesigns = { "Lazy-H", "Skywire", "Bobtail", "Moxon", "Hairpin", "Sterba", "Bazooka", "Cobweb",
    "Zepp", "Hentenna", "Spiderweb", "Windom" };

const Words kVerbs = { "Improve", "Test", "Tame", "Simplify", "Measure", "Upgrade", "Protect", "Tune" };

// Fills the gap in "Measuring ... with", so each entry must read as something measurable without
// an article in front.
const Words kQuantities = { "Antenna Impedance", "Crystal Frequency", "Inductance", "Capacitor ESR", "Noise Figure",
    "Power Output", "Q of a Coil", "Battery Capacity", "Ripple" };

// No article here, since An supplies it: "with a Sound Card", "with an Oscilloscope".
const Words kInstruments = { "Sound Card", "Homebrew Bridge", "Simple Probe", "Oscilloscope", "Noise Source",
    "Return-Loss Bridge", "Handheld Meter" };

const Words kCompanies = { "Norvale", "Hexford", "Delmar", "Corwin", "Ashgrove", "Tallis", "Brennick", "Quillon",
    "Marston", "Pellham", "Ostrow", "Rydell" };

const Words kSeries = { "HX", "NR", "DL", "CW", "RT", "AT", "PS", "MX" };

// The second and third strings may be empty, separately or together, so users of the table have to
// cope with an author who has only the first one.
const std::vector<SampleAuthor> kRadioAuthors = {
    { "Whitaker", "Dan", "W1ABC" },
    { "Kowalski", "Ed", "K9XYZ/4" },
    { "Tremblay", "Marc", "VE3ABC/M" },
    { "Harlan", "Ray", "W5RH" },
    { "Marsh", "Helen", "W2HM" },
    { "Okafor", "", "N4QRP" },
    { "Lindqvist", "Sven", "SM5TKL" },
    { "Pryce", "Gareth", "G3XYZ" },
    { "Nakamura", "Ken", "JA1KNA" },
    { "Brennan", "Pat", "KB1PAT" },
    { "Delacroix", "Andre", "VE2DAX/P" },
    { "Foster", "Lynn", "N0LF" },
    { "Hoffmann", "", "DL2ABC" },
    { "McAllister", "Bruce", "VK2XYZ" },
    { "Ortega", "Luis", "KP4LO" },
    { "Sutherland", "Ian", "GM4IAN" },
    { "Abernathy", "Carl", "W8CA/QRP" },
    { "Reyes", "Maria", "KH6/W7MR" },
    { "Gustafson", "Erik", "W0EG" },
    { "Chen", "Li", "BV2LC" },
    { "Pemberton", "", "K4PEM" },
    { "Yates", "Dorothy", "W3DY" },
    { "Novak", "Jan", "OK1JN" },
    { "Fairbanks", "Hal", "KL7HF" },
    { "Ivanov", "Sergei", "UA3SI" },
    { "Douglas", "Mike", "" },
    { "Quinn", "Terry", "WA6TQ" },
    { "Holloway", "", "" },
    { "Baptiste", "Claude", "VE2CB" },
    { "Lambert", "Joan", "KA1JL/MM" },
};

const std::vector<SampleAuthor> kElectronicsAuthors = {
    { "Ferris", "Alan", "" },
    { "Goldberg", "Ruth", "" },
    { "Mbeki", "Thabo", "" },
    { "Whitaker", "Dan", "W1ABC" },
    { "Sandoval", "Rosa", "" },
    { "Kettering", "", "" },
    { "Baxter", "Neil", "KD7NB" },
    { "Olsen", "Kari", "" },
    { "Prentice", "Hugh", "G4HUP" },
    { "Ramirez", "Tony", "N6TR/7" },
    { "Underwood", "Grace", "" },
    { "Vogel", "", "DK9VG" },
    { "Watts", "Oliver", "" },
    { "Ziegler", "Paula", "" },
    { "Crane", "Douglas", "AA9DC" },
    { "Ellison", "Mark", "" },
    { "Haddad", "Sami", "" },
    { "Ingram", "Beth", "KC2BI" },
};

// Lower-case singular phrases with their own article or "this". Singular matters because
// kSentenceVerbs holds verb forms such as "is" and "was"; a plural subject would break the
// sentence.
const Words kSubjectsRadio = { "the antenna", "the receiver", "this circuit", "the transmitter", "the prototype",
    "the feed line", "the oscillator", "the final stage", "the tuner", "the board" };
const Words kSubjectsElectronics = { "the amplifier", "this circuit", "the prototype", "the board", "the regulator",
    "the input stage", "the firmware", "the output stage", "the enclosure" };
// Each phrase ends where a noun phrase must follow, which comes from one of the kObjects lists.
const Words kSentenceVerbs = { "works well with", "was tested against", "depends mostly on", "can be built from",
    "is easy to adjust for", "needs careful attention to", "performs best with", "was designed around",
    "tolerates wide changes in", "is not sensitive to" };
// These may be plural, since they never govern a verb: they follow a sentence verb or "The heart
// of the design is".
const Words kObjectsRadio
    = { "ordinary coax", "a single toroid", "junk-box parts", "a modest ground system", "standard crystals",
          "surplus capacitors", "a small aluminum chassis", "the supply voltage", "the operating frequency",
          "nearby metal objects", "a twelve-volt battery", "the feed point impedance", "the length of the radials" };
const Words kObjectsElectronics = { "common parts", "a single-sided board", "the supply voltage", "stray capacitance",
    "a small heat sink", "the load impedance", "a standard wall transformer", "the layout of the ground return",
    "inexpensive op-amps", "the input level" };
// Each opener carries its own comma, as MakeParagraph adds just a space before the clause.
const Words kOpeners = { "In practice,", "On the bench,", "As the photo shows,", "In my station,", "For most readers,",
    "After several weeks of use,", "With a little care,", "During testing,", "In the field,",
    "For the first version," };
// Complete clauses without a capital or a full stop, because they come after an opener, after ",
// and" or after ", so"; the template closes the sentence.
const Words kClauses = { "the results were better than expected", "the measured values agreed with the design",
    "no further adjustment was needed", "the parts cost under twenty dollars",
    "a second builder reported the same results", "the drift settled within minutes",
    "the whole project fits in a small box", "the layout is not critical", "the current drain stays low",
    "the signal reports were excellent" };
// Capitalised because the advice starts its sentence, and without a full stop because ", and"
// follows it.
const Words kAdvice = { "Keep the leads short", "Check every solder joint twice", "Use a dummy load while adjusting",
    "Start with the supply voltage turned down", "Mark the wiper positions before you begin",
    "Label each wire as you remove it", "Measure twice and drill once", "Let the circuit warm up before calibrating",
    "Do not skip the fuse" };
const Words kSubheads = { "Construction", "Testing", "Alignment", "Parts", "Theory", "Results", "Adjustment",
    "Operation", "Variations", "Final Notes", "How It Works", "Getting Started", "Troubleshooting", "Performance" };

// Needed for joining text: in C++20 std::string has no operator+ that takes a string_view.
std::string Str(std::string_view s)
{
    return std::string(s);
}

// Makes one draw and returns a reference into the list, so the list must outlive the result. It
// must not be empty either, since there would be no element to refer to. Nothing remembers earlier
// picks, so two calls on the same list can return the same entry.
template <typename T> const T &PickFrom(SampleRandom &rnd, const std::vector<T> &items)
{
    return items[static_cast<std::size_t>(rnd.Below(static_cast<int>(items.size())))];
}

// "A" or "An" before a word.
std::string An(std::string_view word, bool capital)
{
    // The choice goes by the first letter, not the sound. The result ends in a space, so callers
    // append the word directly: An("Improved", true) gives "An ". An empty word gets the form
    // without "n".
    const bool vowel = !word.empty() && std::string_view("AEIOUaeiou").find(word.front()) != std::string_view::npos;
    return std::string(capital ? "A" : "a") + (vowel ? "n " : " ");
}

// Handles the endings that device names need: "Power Supply" becomes "Power Supplies",
// "Light-Activated Switch" becomes "Light-Activated Switches", and "Intercom" just gains an "s". A
// noun ending in "ey" keeps its y and takes a plain "s".
std::string Plural(std::string_view noun)
{
    if (noun.ends_with("y") && !noun.ends_with("ey"))
        return Str(noun.substr(0, noun.size() - 1)) + "ies";
    if (noun.ends_with("s") || noun.ends_with("x") || noun.ends_with("ch"))
        return Str(noun) + "es";
    return Str(noun) + "s";
}

} // namespace

// Returns a reference to a table that lasts for the whole program, so nothing is copied. The
// tables are filled during static initialisation, so another source file's static initialiser must
// not rely on them being ready.
const std::vector<SampleAuthor> &SampleAuthors(SampleSubject subject)
{
    return subject == SampleSubject::Radio ? kRadioAuthors : kElectronicsAuthors;
}

// Draws a device, a concept and an adjective before choosing the form, even though no form uses
// all three. These first draws are thus the same for every form, while the later ones depend on
// the case. Keywords start as the device's, and forms whose title is about the concept replace
// them, so the search words always match the title.
SampleHeadline MakeFeatureHeadline(SampleRandom &rnd, SampleSubject subject)
{
    const bool radio = subject == SampleSubject::Radio;
    const Thing &device = PickFrom(rnd, radio ? kRadioDevices : kElectronicsDevices);
    const Thing &idea = PickFrom(rnd, radio ? kRadioConcepts : kElectronicsConcepts);
    const std::string adj = Str(PickFrom(rnd, kAdjectives));
    const std::string dev = Str(device.name);
    std::string title;
    std::string keywords = Str(device.keywords);
    // Forms 0 to 12 suit both subjects and 13 to 15 mention antennas or bands, so electronics
    // stops at 13 choices. A new shared form has to go below the radio ones, with both limits
    // raised.
    const int form = rnd.Below(radio ? 16 : 13);
    switch (form) {
    case 0:
        title = "Build " + An(adj, false) + adj + " " + dev;
        break;
    case 1:
        title = "Understanding " + Str(idea.name);
        keywords = Str(idea.keywords);
        break;
    case 2:
        title = An(adj, true) + adj + " " + dev + " for " + Str(PickFrom(rnd, kPlaces));
        break;
    case 3:
        title = Str(idea.name) + " Made Easy";
        keywords = Str(idea.keywords);
        break;
    case 4:
        title = "Improving Your " + dev;
        break;
    case 5:
        title = std::to_string(rnd.Between(3, 12)) + " Ways to " + Str(PickFrom(rnd, kVerbs)) + " Your " + dev;
        break;
    // The instrument is drawn once and kept, because it is used twice: An needs it to choose the
    // article, and the title needs the same word. The braces limit its scope, since C++ does not
    // let later case labels jump past its initialisation.
    case 6: {
        const std::string instrument = Str(PickFrom(rnd, kInstruments));
        title = "Measuring " + Str(PickFrom(rnd, kQuantities)) + " with " + An(instrument, false) + instrument;
    }
        // This title names neither the drawn device nor the concept, so general words replace the
        // device's keywords.
        keywords = "measurement test";
        break;
    case 7:
        title = "Notes on " + Str(idea.name);
        keywords = Str(idea.keywords);
        break;
    case 8:
        title = "Restoring a Vintage " + dev;
        // Added to the device's keywords rather than replacing them; the leading space keeps the
        // words apart. An Iambic Keyer ends up with "CW paddle restoration".
        keywords += " restoration";
        break;
    case 9:
        title = "Troubleshooting " + Plural(dev);
        keywords += " repair";
        break;
    case 10:
        title = "Inside the " + adj + " " + dev;
        break;
    case 11:
        title = "A Second Look at " + Str(idea.name);
        keywords = Str(idea.keywords);
        break;
    case 12:
        title = "Designing " + An(adj, false) + adj + " " + dev + ", Part " + std::to_string(rnd.Between(1, 3));
        break;
    // Radio only from here.
    case 13:
        // The design name takes the place of the drawn device, whose keywords would be wrong here
        // and are replaced below.
        title = "The " + Str(PickFrom(rnd, kNamesOfDesigns)) + " Antenna for " + Str(PickFrom(rnd, kBands));
        keywords = "antenna wire";
        break;
    case 14:
        title = An(adj, true) + adj + " " + dev + " for " + Str(PickFrom(rnd, kBands));
        break;
    // Takes the last radio form, 15, giving titles such as "Phase Noise on 40 Meters". Electronics
    // never draws a number that high.
    default:
        title = Str(idea.name) + " on " + Str(PickFrom(rnd, kBands));
        keywords = Str(idea.keywords);
        break;
    }
    // Every form has left some keywords by now, so the leading space always separates two words.
    if (rnd.Chance(25))
        keywords += radio ? " homebrew" : " project";
    // Forms that begin with a concept can start in lower case: "the Smith Chart Made Easy" becomes
    // "The Smith Chart Made Easy". No form leaves the title empty, so index 0 is valid. The cast
    // to unsigned char is needed because std::toupper is undefined for negative char values other
    // than EOF.
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    return { title, keywords };
}

// Compares the column name exactly, case included, and returns at the first match; any other name
// gets a feature headline. The title, the keywords or both may be empty, so callers must accept a
// column entry without a title.
SampleHeadline MakeColumnHeadline(SampleRandom &rnd, const std::string &column, SampleSubject subject)
{
    static const Words editorials = { "Why We Still Build", "The Spectrum Is Not Free", "Welcome, New Readers",
        "A Busy Season Ahead", "Keeping the Bands Civil", "What Field Day Teaches", "The Case for Kits",
        "Listen Before You Transmit", "On Mentors", "Looking Back, Looking Ahead", "Soldering Irons and Keyboards",
        "The Value of Failure", "Counting Our Subscribers", "A Word About Safety" };
    static const Words propagation
        = { "Conditions Improve on the High Bands", "A Quiet Sun and Long Nights", "Openings to Watch For",
              "Sporadic-E Season Arrives", "Gray-Line Paths This Month", "Low-Band Conditions Peak" };
    static const Words hamfests = { "Hamfests and Conventions", "Swapmeets This Season", "Coming Events" };
    if (column == "Editorial" || column == "Workbench Notes") {
        if (rnd.Chance(20))
            return { "", "" };
        // "Workbench Notes" does not return here. It matches none of the later tests either, so it
        // reaches the feature headline at the end.
        if (column == "Editorial")
            return { Str(PickFrom(rnd, editorials)), "" };
    }
    // These columns return without drawing, so they leave the generator as it was.
    if (column == "Letters" || column == "Q&A")
        return { "", "" };
    // The keywords are set whether or not a title was drawn, so an untitled entry still has words
    // to be found by. The hamfest column works the same way.
    if (column == "Propagation Forecast")
        return { rnd.Chance(30) ? std::string() : Str(PickFrom(rnd, propagation)), "propagation forecast" };
    if (column == "Hamfest Calendar")
        return { rnd.Chance(50) ? std::string() : Str(PickFrom(rnd, hamfests)), "hamfest" };
    if (column == "New Products" || column == "Parts Bin")
        return { MakeProductName(rnd, subject), "product" };
    const SampleHeadline h = MakeFeatureHeadline(rnd, subject);
    return h;
}

// Joins maker, series, number and device into names such as "Norvale HX-450 Antenna Tuner". The
// drawn number is multiplied by ten, so 45 becomes 450 and model numbers always end in zero.
std::string MakeProductName(SampleRandom &rnd, SampleSubject subject)
{
    const Thing &device = PickFrom(rnd, subject == SampleSubject::Radio ? kRadioDevices : kElectronicsDevices);
    return Str(PickFrom(rnd, kCompanies)) + " " + Str(PickFrom(rnd, kSeries)) + "-"
        + std::to_string(rnd.Between(2, 99) * 10) + " " + Str(device.name);
}

// Fills one advertisement: a company, three lines with the product first, and an address. The
// advertiser and the product's maker are separate draws, so a shop may well sell another company's
// product. The two slogans are also drawn independently.
SampleAdvert MakeAdvert(SampleRandom &rnd, SampleSubject subject)
{
    static const Words kinds = { "Radio Supply", "Electronics", "Antenna Works", "Instruments", "Components", "Kits",
        "Tower Company", "Surplus" };
    static const Words slogans = { "Quality you can hear", "Since 1958", "Free catalog on request", "Same-day shipping",
        "Built to last", "Engineered for the serious builder", "Call for our low prices", "Dealer inquiries invited",
        "Satisfaction guaranteed", "Visit our showroom", "Kits and assembled units", "Order toll free" };
    static const Words cities = { "Springfield", "Fairview", "Riverton", "Georgetown", "Clinton", "Madison", "Franklin",
        "Greenville", "Salem", "Oakdale" };
    SampleAdvert ad;
    ad.company = Str(PickFrom(rnd, kCompanies)) + " " + Str(PickFrom(rnd, kinds));
    ad.lines.push_back("The new " + MakeProductName(rnd, subject));
    ad.lines.push_back(Str(PickFrom(rnd, slogans)));
    ad.lines.push_back(Str(PickFrom(rnd, slogans)));
    // Street, city and telephone number share one string, with two spaces setting off the number.
    ad.address = std::to_string(rnd.Between(10, 9800)) + " Industrial Way, " + Str(PickFrom(rnd, cities)) + "  (555) "
        + std::to_string(rnd.Between(200, 999)) + "-" + std::to_string(rnd.Between(1000, 9999));
    return ad;
}

// Joins three to six sentences, each built from one of five templates chosen independently, so a
// template can occur more than once in a paragraph. The subject only decides which subject and
// object lists are used; openers, verbs, clauses and advice serve both.
std::string MakeParagraph(SampleRandom &rnd, SampleSubject subject)
{
    const bool radio = subject == SampleSubject::Radio;
    static const Words wholes = { "this project", "the design", "the finished unit", "the circuit" };
    // Drawn once, outside the loop, so every "The heart of ..." sentence in a paragraph speaks of
    // the same thing. The draw is made even if no sentence turns out to use it.
    const std::string topicWords = Str(PickFrom(rnd, wholes));
    std::string out;
    // Held in a variable because a draw in the loop condition would pick a new limit on each pass.
    const int sentences = rnd.Between(3, 6);
    for (int i = 0; i < sentences; ++i) {
        // Putting the space before every sentence but the first leaves none at the end of the
        // paragraph.
        if (!out.empty())
            out += ' ';
        std::string s;
        switch (rnd.Below(5)) {
        case 0:
            s = Str(PickFrom(rnd, kOpeners)) + " " + Str(PickFrom(rnd, kClauses)) + ".";
            break;
        // Reads, for example, "Keep the leads short, and the tuner works well with ordinary coax."
        case 1:
            s = Str(PickFrom(rnd, kAdvice)) + ", and "
                + Str(PickFrom(rnd, radio ? kSubjectsRadio : kSubjectsElectronics)) + " "
                + Str(PickFrom(rnd, kSentenceVerbs)) + " "
                + Str(PickFrom(rnd, radio ? kObjectsRadio : kObjectsElectronics)) + ".";
            break;
        case 2:
            s = "The heart of " + topicWords + " is " + Str(PickFrom(rnd, radio ? kObjectsRadio : kObjectsElectronics))
                + ", and " + Str(PickFrom(rnd, kClauses)) + ".";
            break;
        case 3:
            s = "Figure " + std::to_string(rnd.Between(1, 4)) + " shows how "
                + Str(PickFrom(rnd, radio ? kSubjectsRadio : kSubjectsElectronics)) + " "
                + Str(PickFrom(rnd, kSentenceVerbs)) + " "
                + Str(PickFrom(rnd, radio ? kObjectsRadio : kObjectsElectronics)) + ".";
            break;
        default: {
            std::string subj = Str(PickFrom(rnd, radio ? kSubjectsRadio : kSubjectsElectronics));
            // Subjects are stored in lower case for use inside a sentence, but this template
            // starts with one: "the board" becomes "The board". No list entry is empty, so index 0
            // exists.
            subj[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(subj[0])));
            s = subj + " " + Str(PickFrom(rnd, kSentenceVerbs)) + " "
                + Str(PickFrom(rnd, radio ? kObjectsRadio : kObjectsElectronics)) + ", so "
                + Str(PickFrom(rnd, kClauses)) + ".";
            break;
        }
        }
        out += s;
    }
    return out;
}

std::string MakeSubheading(SampleRandom &rnd)
{
    return Str(PickFrom(rnd, kSubheads));
}

// Joins an opening that suits the kind of figure to the thing shown, such as "Block diagram of the
// matching network." Openings end in a preposition and things start with "the", so any pair reads
// correctly.
std::string MakeCaption(SampleRandom &rnd, SampleSubject subject, SampleFigure figure)
{
    static const Words things = { "the prototype", "the circuit", "the finished unit", "the test setup", "the board" };
    static const Words radioThings = { "the antenna", "the matching network", "the receiver front end" };
    static const Words schematic = { "Schematic of", "Circuit of", "Wiring of" };
    static const Words graph = { "Measured response of", "Frequency response of", "SWR curve of" };
    static const Words block = { "Block diagram of", "Signal path of" };
    static const Words panel = { "Front panel of", "Controls of", "Finished version of" };
    static const Words photo = { "The author's station with", "A field test of", "Outdoors with" };
    // Starting from the panel list keeps the pointer valid even if the figure matches none of the
    // cases.
    const Words *starts = &panel;
    switch (figure) {
    case SampleFigure::Schematic:
        starts = &schematic;
        break;
    case SampleFigure::Graph:
        starts = &graph;
        break;
    case SampleFigure::BlockDiagram:
        starts = &block;
        break;
    case SampleFigure::Panel:
        starts = &panel;
        break;
    case SampleFigure::Photo:
        starts = &photo;
        break;
    }
    // Here the flag means that the radio-only things are used, not just that the subject is radio:
    // radio captions that miss the chance fall back to the general list. For electronics the &&
    // stops before Chance, so no draw is spent on it.
    const bool radio = subject == SampleSubject::Radio && rnd.Chance(40);
    return Str(PickFrom(rnd, *starts)) + " " + Str(PickFrom(rnd, radio ? radioThings : things)) + ".";
}
