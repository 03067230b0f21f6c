/*
 * Adds up what all connections of one process hold on the X server. The process id is first turned
 * into client resource bases, as one process may have several connections. Each client is then
 * asked for its pixmap bytes and its resource counts, and the sums are written as one line. These
 * are separate requests, so the figures are no snapshot of a single moment.
 */
#include "tests/support/desktop/ClientResources.h"

#include <xcb/res.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "tests/support/Commands.h"

namespace support {
namespace {

using platform::desktop::Connection;

/// The resource bases of the clients that `pid` has connected.
std::vector<uint32_t> ClientsOf(const Connection& x, pid_t pid) {
  // Client 0 matches every client, so the choice by process id is left to the loop below.
  const xcb_res_client_id_spec_t everyone{0, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  const auto ids = x.Ask(xcb_res_query_client_ids_reply, xcb_res_query_client_ids(x, 1, &everyone)).Get();
  Require(ids != nullptr, "the server does not answer for its clients");
  std::vector<uint32_t> clients;
  for (auto id = xcb_res_query_client_ids_ids_iterator(ids.get()); id.rem > 0;
       xcb_res_client_id_value_next(&id)) {
    // The length is checked first, because an empty value has no word to read.
    if (id.data->length > 0 && static_cast<pid_t>(*xcb_res_client_id_value_value(id.data)) == pid) {
      clients.push_back(id.data->spec.client);
    }
  }
  return clients;
}

// Makes each kind a single lower-case word, so that the answer can be split at spaces: "COLORMAP
// ENTRY" becomes "colormap-entry". An atom that the server cannot name appears as its number.
std::string AtomName(const Connection& x, xcb_atom_t atom) {
  const auto name = x.Ask(xcb_get_atom_name_reply, xcb_get_atom_name(x, atom)).Get();
  if (!name) return std::to_string(atom);
  std::string text(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get()));
  std::ranges::transform(text, text.begin(), [](char letter) {
    return letter == ' ' ? '-' : static_cast<char>(std::tolower(letter));
  });
  return text;
}

}  // namespace

std::string ClientResources(const Connection& x, pid_t pid) {
  Require(x.Has(xcb_res_id), "the server has no X-Resource extension");
  const std::vector<uint32_t> clients = ClientsOf(x, pid);
  uint64_t pixmapBytes = 0;
  std::map<xcb_atom_t, uint32_t> counts;
  for (const uint32_t client : clients) {
    const auto bytes =
        x.Ask(xcb_res_query_client_pixmap_bytes_reply, xcb_res_query_client_pixmap_bytes(x, client)).Get();
    // The server sends the total as two 32-bit halves: 4096 with an overflow of 1 is 4294971392
    // bytes.
    if (bytes) pixmapBytes += bytes->bytes + (uint64_t{bytes->bytes_overflow} << 32);
    const auto held =
        x.Ask(xcb_res_query_client_resources_reply, xcb_res_query_client_resources(x, client)).Get();
    if (!held) continue;  // it has gone meanwhile
    const xcb_res_type_t* types = xcb_res_query_client_resources_types(held.get());
    for (int index = 0; index < xcb_res_query_client_resources_types_length(held.get()); ++index) {
      // Clients share the map, so two windows of one and one of another give 3.
      counts[types[index].resource_type] += types[index].count;
    }
  }
  std::string answer =
      "clients " + std::to_string(clients.size()) + " pixmap-bytes " + std::to_string(pixmapBytes);
  for (const auto& [type, count] : counts) answer += " " + AtomName(x, type) + " " + std::to_string(count);
  return answer;
}

}  // namespace support
