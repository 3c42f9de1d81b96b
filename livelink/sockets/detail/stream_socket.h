#pragma once
// The TCP socket that a LinkTcpClient and its readers share. Everything that touches the socket runs on
// its strand, on the worker threads, so closing it from one thread while another receives is safe.
// Only the sockets library's .cpp files include this (it brings in Asio).

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <string>

#include "platform/tasks/task.h"

namespace varrowick::livelink::detail {

struct StreamSocket {
  using Strand = boost::asio::strand<boost::asio::thread_pool::executor_type>;

  StreamSocket();

  Strand strand;
  boost::asio::ip::tcp::resolver resolver;
  boost::asio::ip::tcp::socket socket;
  // Strand only: set by Close; nothing starts on the socket afterwards.
  bool closed = false;
  // Strand only: receives that completed at once and whose callbacks are still running, one inside the
  // other (each callback begins the next receive).
  int ready_receive_depth = 0;
  // Finishes when the connection opens (or fails); invalid until a connect starts.
  platform::tasks::Task<void> connected;
};

}  // namespace varrowick::livelink::detail
