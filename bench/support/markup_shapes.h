#pragma once
// Families of page markup whose cost could grow faster than their size: each makes the markup of one
// shape at a size n (its count of repeated parts). The scaling benchmark loads and shows each at two
// sizes; the markup loader's fuzz seeds are small members of each family.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace varrowick::bench {

struct MarkupShape {
  const char* name;
  std::function<std::string(int n)> make;
  int most = 0;  // the largest n inside the loader's limits other than size and elements; 0: none
};

namespace shapes {

inline std::string page(const std::string& declarations, const std::string& resources,
                        const std::string& body) {
  std::string out =
      R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup")" + declarations + ">\n";
  if (!resources.empty()) {
    out += "<ContentPage.Resources><ResourceDictionary>\n" + resources +
           "</ResourceDictionary></ContentPage.Resources>\n";
  }
  out += "<StackLayout>\n" + body + "</StackLayout>\n</ContentPage>\n";
  return out;
}

inline std::string labels(int n, const std::string& attributes) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += "<Label Text=\"label " + std::to_string(i) + "\"" + attributes + " />\n";
  }
  return out;
}

// The baseline: labels and nothing else, each with a text long enough that the element limit leaves
// room for a page as long as the size limit.
inline std::string plain_labels(int n) {
  std::string body;
  for (int i = 0; i < n; ++i) {
    body += "<Label Text=\"a plain label of a long page, number " + std::to_string(i) + "\" />\n";
  }
  return page("", "", body);
}

// Dictionary d(i) merges d(i-1) twice, `depth` deep; a layout merges the last; n labels ask for a
// resource that only the first holds.
inline std::string merged_twice(int n) {
  constexpr int kDepth = 30;
  std::string resources =
      "<ResourceDictionary x:Key=\"d0\"><Color x:Key=\"Accent\">#51A54D</Color></ResourceDictionary>\n";
  for (int i = 1; i <= kDepth; ++i) {
    const std::string below = std::to_string(i - 1);
    resources += "<ResourceDictionary x:Key=\"d";
    resources += std::to_string(i);
    resources += "\"><ResourceDictionary.MergedDictionaries><StaticResourceExtension Key=\"d";
    resources += below;
    resources += "\" /><StaticResourceExtension Key=\"d";
    resources += below;
    resources += "\" /></ResourceDictionary.MergedDictionaries></ResourceDictionary>\n";
  }
  std::string body =
      "<StackLayout><StackLayout.Resources><ResourceDictionary><ResourceDictionary.MergedDictionaries>";
  body += "<StaticResourceExtension Key=\"d";
  body += std::to_string(kDepth);
  body += "\" /></ResourceDictionary.MergedDictionaries></ResourceDictionary></StackLayout.Resources>\n";
  body += labels(n, " TextColor=\"{StaticResource Accent}\"");
  body += "</StackLayout>\n";
  return page("", resources, body);
}

// A layout merges n empty dictionaries, and n labels inside it look for their implicit style.
inline std::string many_merged(int n) {
  std::string merged;
  for (int i = 0; i < n; ++i) {
    merged += "<ResourceDictionary />\n";
  }
  return page(
      "", "",
      "<StackLayout><StackLayout.Resources><ResourceDictionary><ResourceDictionary.MergedDictionaries>\n" +
          merged + "</ResourceDictionary.MergedDictionaries></ResourceDictionary></StackLayout.Resources>\n" +
          labels(n, "") + "</StackLayout>\n");
}

// n merged dictionaries each holding one colour, and n labels each asking for one of them.
inline std::string merged_resources_times_look_ups(int n) {
  std::string merged;
  for (int i = 0; i < n; ++i) {
    merged += "<ResourceDictionary><Color x:Key=\"c" + std::to_string(i) +
              "\">#51A54D</Color></ResourceDictionary>\n";
  }
  std::string body;
  for (int i = 0; i < n; ++i) {
    body += "<Label TextColor=\"{StaticResource c" + std::to_string(i) + "}\" />\n";
  }
  return page(
      "", "<ResourceDictionary.MergedDictionaries>\n" + merged + "</ResourceDictionary.MergedDictionaries>\n",
      body);
}

// Layouts side by side, each declaring nearly as many namespaces as may be in force at once and holding
// 100 of the n labels, whose prefix the root declares: each label is read with 993 declarations in force.
inline std::string namespaces(int n) {
  constexpr int kPerLayout = 990;
  constexpr int kLabelsPerLayout = 100;
  std::string body;
  for (int first = 0; first < n; first += kLabelsPerLayout) {
    body += "<StackLayout";
    for (int i = 0; i < kPerLayout; ++i) {
      body += " xmlns:p" + std::to_string(i) + "=\"using:N" + std::to_string(i) + "\"";
    }
    body += ">\n";
    for (int i = first; i < std::min(n, first + kLabelsPerLayout); ++i) {
      body += "<r:Label Text=\"label " + std::to_string(i) + "\" />\n";
    }
    body += "</StackLayout>\n";
  }
  return page(" xmlns:r=\"urn:varrowick:ui\"", "", body);
}

// One implicit label style with n setters, and n labels.
inline std::string implicit_style_setters(int n) {
  std::string setters;
  for (int i = 0; i < n; ++i) {
    setters += "<Setter Property=\"FontSize\" Value=\"" + std::to_string(10 + i % 20) + "\" />\n";
  }
  return page("", "<Style TargetType=\"Label\">\n" + setters + "</Style>\n", labels(n, ""));
}

// Layouts nested 100 deep, n / 100 times side by side, a label at the bottom of each.
inline std::string deep_times_siblings(int n) {
  constexpr int kDepth = 100;
  std::string body;
  for (int tower = 0; tower < n / kDepth + 1; ++tower) {
    for (int level = 0; level < kDepth; ++level) {
      body += "<StackLayout>";
    }
    body += "<Label Text=\"tower " + std::to_string(tower) + "\" />";
    for (int level = 0; level < kDepth; ++level) {
      body += "</StackLayout>";
    }
    body += "\n";
  }
  return page("", "", body);
}

// n colours in the page's resources, and 20 layouts with resources of their own around n labels, each
// asking for one of the page's colours.
inline std::string resources_times_look_ups(int n) {
  constexpr int kLayers = 20;
  std::string resources;
  for (int i = 0; i < n; ++i) {
    resources += "<Color x:Key=\"c" + std::to_string(i) + "\">#51A54D</Color>\n";
  }
  std::string body;
  for (int layer = 0; layer < kLayers; ++layer) {
    body += "<StackLayout><StackLayout.Resources><ResourceDictionary><Color x:Key=\"layer" +
            std::to_string(layer) + "\">Red</Color></ResourceDictionary></StackLayout.Resources>\n";
  }
  for (int i = 0; i < n; ++i) {
    body += "<Label TextColor=\"{StaticResource c" + std::to_string(i) + "}\" />\n";
  }
  for (int layer = 0; layer < kLayers; ++layer) {
    body += "</StackLayout>\n";
  }
  return page("", resources, body);
}

// n labels each bound through a path of 30 steps.
inline std::string long_binding_paths(int n) {
  std::string path = "Items";
  for (int step = 0; step < 30; ++step) {
    path += ".Count";
  }
  std::string body;
  for (int i = 0; i < n; ++i) {
    body += "<Label Text=\"{Binding " + path + "}\" />\n";
  }
  return page("", "", body);
}

// n lists, each with a data template of its own.
inline std::string many_templates(int n) {
  std::string body;
  for (int i = 0; i < n; ++i) {
    body +=
        "<ListView ItemsSource=\"{Binding Items}\"><ListView.ItemTemplate><DataTemplate><ViewCell>"
        "<Label Text=\"{Binding Title}\" /></ViewCell></DataTemplate></ListView.ItemTemplate></ListView>\n";
  }
  return page("", "", body);
}

// n named labels.
inline std::string many_named(int n) {
  std::string body;
  for (int i = 0; i < n; ++i) {
    const std::string number = std::to_string(i);
    body += "<Label x:Name";  // the name is "L" and the number
    body += "=\"L";
    body += number;
    body += "\" Text=\"label ";
    body += number;
    body += "\" />\n";
  }
  return page("", "", body);
}

}  // namespace shapes

inline const std::vector<MarkupShape>& markup_shapes() {
  static const std::vector<MarkupShape> kShapes{
      {"plain_labels", shapes::plain_labels},
      {"merged_twice", shapes::merged_twice},
      {"many_merged", shapes::many_merged},
      {"merged_resources_times_look_ups", shapes::merged_resources_times_look_ups},
      {"namespaces", shapes::namespaces},
      {"implicit_style_setters", shapes::implicit_style_setters},
      {"deep_times_siblings", shapes::deep_times_siblings},
      {"resources_times_look_ups", shapes::resources_times_look_ups},
      {"long_binding_paths", shapes::long_binding_paths},
      {"many_templates", shapes::many_templates},
      {"many_named", shapes::many_named},
  };
  return kShapes;
}

}  // namespace varrowick::bench
